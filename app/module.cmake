stackisles_uses(game_scenes game_art pf_render)
