stackisles_uses(${PF_HEADLESS})
