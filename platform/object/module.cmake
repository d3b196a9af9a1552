stackisles_uses(pf_time pf_log pf_random pf_store ${GLM_TARGET})
