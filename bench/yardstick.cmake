# The start-up yardstick links SDL2 and GLES alone (not even the benchmark library).
if(NOT EMSCRIPTEN)
  pkg_check_modules(YARDSTICK_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(YARDSTICK_GLES REQUIRED IMPORTED_TARGET glesv2)
  stackisles_uses(PkgConfig::YARDSTICK_SDL2 PkgConfig::YARDSTICK_GLES)
endif()
set(_stackisles_plain TRUE)
