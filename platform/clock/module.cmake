stackisles_uses(pf_object)
