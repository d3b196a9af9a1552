stackisles_uses(pf_object pf_material pf_ui)
