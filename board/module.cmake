stackisles_uses(game_core)
