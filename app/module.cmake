stackisles_uses(game_scenes game_bots game_art pf_render)
