stackisles_uses(game_board game_input game_kit)
