# The renderer and the desktop window (SDL2, GLES 3).
# (The browser build defines these three itself: cmake/Web.cmake.)
if(NOT EMSCRIPTEN)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
stackisles_uses(pf_log pf_object pf_camera pf_material pf_ui pf_input pf_audio pf_picture
                PkgConfig::SDL2 PkgConfig::GLES PkgConfig::FONTCONFIG)
