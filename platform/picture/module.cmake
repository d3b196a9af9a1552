stackisles_uses(pf_time ${GLM_TARGET})
