# The browser build (emcmake; scripts/web.sh sets it up). The libraries the desktop takes from
# the system come from the prefix scripts/web.sh builds outside the checkout; they get the same
# target names, so the modules' own module.cmake files need no browser branch of their own.
if(NOT STACKISLES_WEB_DEPS OR NOT EXISTS ${STACKISLES_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "the browser build needs -DSTACKISLES_WEB_DEPS=<prefix of its libraries> "
                      "(bash scripts/web.sh builds them)")
endif()
set(_web ${STACKISLES_WEB_DEPS})

# No threads in the browser: work done ahead on workers elsewhere is done when needed
# (platform/time/IdleWorker.h). Exceptions are on, as on the desktop.
add_compile_definitions(STACKISLES_NO_THREADS FMT_HEADER_ONLY)
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Tests run under node on the real file system.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)

function(stackisles_web_library name)
  cmake_parse_arguments(W "" "" "LIBS;DEFS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
  if(W_LIBS)
    list(TRANSFORM W_LIBS PREPEND ${_web}/lib/)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_DEFS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${W_DEFS}")
  endif()
endfunction()

stackisles_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
stackisles_web_library(nlohmann_json::nlohmann_json)
stackisles_web_library(fmt::fmt DEFS FMT_HEADER_ONLY)
stackisles_web_library(glm::glm)
stackisles_web_library(Threads::Threads)
stackisles_web_library(GTest::gtest LIBS libgtest.a)
stackisles_web_library(GTest::gtest_main LIBS libgtest_main.a libgtest.a)
stackisles_web_library(GTest::gmock LIBS libgmock.a libgtest.a)
# The window, sound and text: SDL2 with its emscripten video and audio, SDL2_ttf on freetype;
# GLES 3 is WebGL 2 from emscripten's own headers; no fontconfig (the page ships the fonts).
stackisles_web_library(PkgConfig::SDL2 LIBS libSDL2_ttf.a libfreetype.a libSDL2.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_web}/include/SDL2)
stackisles_web_library(PkgConfig::GLES)
stackisles_web_library(PkgConfig::FONTCONFIG)
set(GTest_FOUND TRUE)
set(GLM_TARGET glm::glm)

# The game as a page: stackisles.js/.wasm/.data beside the project's own page files (web/).
# The fonts are the only files that do not come from the tree: Debian's DejaVu Sans, regular
# and bold, cut down to the letters a Western European text needs (the game's own texts are
# ASCII and the middle dot) and without hinting: a twentieth of their size.
function(stackisles_web_page target)
  set(fonts ${CMAKE_BINARY_DIR}/page-files/fonts)
  file(MAKE_DIRECTORY ${fonts})
  find_program(PYFTSUBSET pyftsubset)
  foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(src /usr/share/fonts/truetype/dejavu/${f})
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "the browser build needs ${src} (fonts-dejavu-core)")
    endif()
    if(NOT PYFTSUBSET)
      message(WARNING "no pyftsubset (fonttools): the page carries the whole fonts")
      configure_file(${src} ${fonts}/${f} COPYONLY)
    elseif(NOT EXISTS ${fonts}/${f} OR ${src} IS_NEWER_THAN ${fonts}/${f})
      execute_process(COMMAND ${PYFTSUBSET} ${src} --output-file=${fonts}/${f} --no-hinting
                              --unicodes=U+0020-007E,U+00A0-00FF,U+0152-0153,U+0178,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+2713,U+2715
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "pyftsubset could not cut down ${src}")
      endif()
    endif()
  endforeach()
  # SDL's audio calls dynCall, which this emscripten leaves out unless asked (a file: the
  # name's dollar sign would not survive the build tool's quoting).
  file(WRITE ${CMAKE_BINARY_DIR}/page-files/library-funcs.json "[\"$dynCall\"]\n")
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${content_files}"
               ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,dynCall,addRunDependency,removeRunDependency]"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/page-files/library-funcs.json
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${fonts}@/fonts")
  # The home-screen icons, painted by art/ (run under node at build time).
  add_executable(stackisles_icons ${CMAKE_SOURCE_DIR}/web/icons.cpp)
  target_link_libraries(stackisles_icons PRIVATE game_art)
  target_link_options(stackisles_icons PRIVATE -sNODERAWFS=1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
                     COMMAND /usr/bin/node --no-experimental-fetch $<TARGET_FILE:stackisles_icons> ${CMAKE_BINARY_DIR}
                     DEPENDS stackisles_icons VERBATIM)
  add_custom_target(stackisles_page_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icon-192.png)
  add_dependencies(${target} stackisles_page_icons)
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
  foreach(f ${page_files})
    get_filename_component(n ${f} NAME)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/${n})
  endforeach()
endfunction()
