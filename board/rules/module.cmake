stackisles_uses()
