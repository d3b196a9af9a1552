stackisles_uses(${PF_HEADLESS} game_kit)
