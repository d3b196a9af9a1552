stackisles_uses(game_board game_kit)
