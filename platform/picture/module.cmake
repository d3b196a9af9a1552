stackisles_uses(${GLM_TARGET})
