stackisles_uses(pf_object pf_camera)
