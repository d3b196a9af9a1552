stackisles_uses(game_input game_kit game_art)
