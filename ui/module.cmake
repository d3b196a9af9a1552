stackisles_uses(game_input)
