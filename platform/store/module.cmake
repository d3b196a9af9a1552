stackisles_uses(pf_log SQLite::SQLite3)
