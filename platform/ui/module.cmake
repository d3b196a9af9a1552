stackisles_uses(pf_object pf_camera pf_input pf_material)
