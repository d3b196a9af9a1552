stackisles_uses(game_core game_kit game_ui)
