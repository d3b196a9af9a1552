stackisles_uses(pf_log)
