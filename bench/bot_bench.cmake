stackisles_uses(game_bots)
