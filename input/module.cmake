stackisles_uses(game_board)
