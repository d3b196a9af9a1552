# Every source folder is one static library, found by looking, not listed here:
#   platform/<name>/   -> pf_<name>     (the engine)
#   <name>/            -> game_<name>   (a game subsystem at the top of the tree)
# A folder says what it links in a `module.cmake` beside its sources:
#   stackisles_uses(pf_object pf_ui fmt::fmt)
# (it may also hold extra settings, with ${module} naming its target). ${PF_HEADLESS} names
# every engine module but the window and renderer (pf_render). A game folder without one links
# ${PF_HEADLESS}; an engine folder without one links nothing.
#
# Include scope follows linking: a module sees only its own headers and those of the modules it
# links, through a staged include tree (build/include/<target>/<folder> -> the source folder).
# The source root itself is on no include path, so a header a module does not link cannot be
# reached, and platform/ cannot see any game header.
#
# tests/<folder>/*.cpp (tests/platform/<name>/ for the engine) -> test_<target>.
# tests/support/ is the engine-level harness every test may use; helpers that need the game
# live in tests/support/game/ (test_support_game, linked by the game's tests only).

# Top-level folders that are not game subsystems.
set(STACKISLES_NOT_MODULES platform tests bench main cmake content docs scripts fuzz web)

# Called from a module.cmake: what the module links (and so which headers it can include).
macro(stackisles_uses)
  list(APPEND _stackisles_uses ${ARGN})
endmacro()

# A folder of the tree staged as an include root of its own.
function(stackisles_stage_include root folder)
  set(link ${root}/${folder})
  if(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
endfunction()

# Folders nested in a game folder that are modules of their own: each holds a module.cmake
# (board/rules/ -> game_board_rules).
function(stackisles_nested_modules out folder)
  file(GLOB_RECURSE marks CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*/module.cmake)
  set(dirs "")
  foreach(m ${marks})
    get_filename_component(d ${m} DIRECTORY)
    file(RELATIVE_PATH d ${CMAKE_SOURCE_DIR} ${d})
    list(APPEND dirs ${d})
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Files of a folder matching `pattern` (*.cpp, *.h), without those of module folders nested in it.
function(stackisles_glob out folder pattern)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/${pattern})
  stackisles_nested_modules(nested ${folder})
  foreach(n ${nested})
    list(FILTER files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${n}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(stackisles_sources out folder)
  stackisles_glob(srcs ${folder} *.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(stackisles_module target folder default_uses)
  stackisles_sources(srcs ${folder})
  stackisles_glob(hdrs ${folder} *.h)
  if(NOT srcs AND NOT hdrs)
    return()
  endif()
  set(_stackisles_uses "")
  set(module ${target})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/module.cmake)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/module.cmake)
    if(srcs)
      add_library(${target} STATIC ${srcs})
    else()
      add_library(${target} INTERFACE)
    endif()
    include(${CMAKE_SOURCE_DIR}/${folder}/module.cmake)
  else()
    if(srcs)
      add_library(${target} STATIC ${srcs})
    else()
      add_library(${target} INTERFACE)
    endif()
    set(_stackisles_uses ${default_uses})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  stackisles_stage_include(${root} ${folder})
  if(srcs)
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${_stackisles_uses})
  else()
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${_stackisles_uses})
  endif()
  set_property(GLOBAL APPEND PROPERTY STACKISLES_MODULES ${target})
  set_property(GLOBAL PROPERTY STACKISLES_USES_${target} "${_stackisles_uses}")
  set_property(GLOBAL PROPERTY STACKISLES_FOLDER_${target} ${folder})
endfunction()

# The tests of one module, in tests/<test_folder>.
function(stackisles_module_tests target test_folder support)
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${test_folder}/*.cpp)
  # tests/board/rules/ belongs to game_board_rules, not to game_board.
  stackisles_nested_modules(nested ${test_folder})
  foreach(n ${nested})
    list(FILTER tsrcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${n}/")
  endforeach()
  if(NOT tsrcs)
    return()
  endif()
  # The game's tests share fixtures across folders; an engine test sees only its own folder.
  if(support STREQUAL "test_support")
    set(root ${CMAKE_BINARY_DIR}/include/test_${target})
    stackisles_stage_include(${root} tests/${test_folder})
  else()
    set(root ${CMAKE_BINARY_DIR}/include/game_tests)
    stackisles_stage_include(${root} tests)
  endif()
  add_executable(test_${target} ${tsrcs})
  if(EMSCRIPTEN)
    # Under node, on the machine's own files.
    target_link_options(test_${target} PRIVATE -sNODERAWFS=1)
  endif()
  target_include_directories(test_${target} PRIVATE ${root})
  target_link_libraries(test_${target} PRIVATE ${target} ${support} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_${target} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "STACKISLES_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                       LABELS ${target})
endfunction()

# A header-only or sourced support library for tests, staged like a module.
function(stackisles_support target folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  stackisles_stage_include(${root} ${folder})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

macro(stackisles_add_all)
  if(EMSCRIPTEN)
    include(${CMAKE_SOURCE_DIR}/cmake/Web.cmake)
  else()
    find_package(PkgConfig REQUIRED)
    find_package(SQLite3 REQUIRED)
    find_package(nlohmann_json REQUIRED)
    find_package(fmt REQUIRED)
    find_package(glm REQUIRED)
    find_package(Threads REQUIRED)
    if(TARGET glm::glm)
      set(GLM_TARGET glm::glm)
    else()
      set(GLM_TARGET glm)
    endif()
  endif()

  # The engine: every folder of platform/.
  file(GLOB pf_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/platform
       CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*)
  list(SORT pf_dirs)
  set(PF_ALL "")
  foreach(d ${pf_dirs})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/platform/${d})
      stackisles_module(pf_${d} platform/${d} "")
      if(TARGET pf_${d})
        list(APPEND PF_ALL pf_${d})
      endif()
    endif()
  endforeach()
  # What the game's logic may stand on: every engine module but the window and renderer.
  set(PF_HEADLESS ${PF_ALL})
  list(REMOVE_ITEM PF_HEADLESS pf_render)

  # The game: every other folder at the top that holds sources (a build folder never counts).
  set(GAME_ALL "")
  if(NOT STACKISLES_PLATFORM_ONLY)
    file(GLOB top_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}
         CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*)
    list(SORT top_dirs)
    foreach(d ${top_dirs})
      if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${d} OR d IN_LIST STACKISLES_NOT_MODULES
         OR d MATCHES "^\\." OR EXISTS ${CMAKE_SOURCE_DIR}/${d}/CMakeCache.txt)
        continue()
      endif()
      stackisles_module(game_${d} ${d} "${PF_HEADLESS}")
      if(TARGET game_${d})
        list(APPEND GAME_ALL game_${d})
      endif()
      stackisles_nested_modules(nested ${d})
      foreach(n ${nested})
        string(REPLACE "/" "_" name ${n})
        stackisles_module(game_${name} ${n} "${PF_HEADLESS}")
        if(TARGET game_${name})
          list(APPEND GAME_ALL game_${name})
        endif()
      endforeach()
    endforeach()
  endif()

  # Every name a module.cmake asked for that looks like a module must be one.
  get_property(mods GLOBAL PROPERTY STACKISLES_MODULES)
  foreach(m ${mods})
    get_property(uses GLOBAL PROPERTY STACKISLES_USES_${m})
    foreach(u ${uses})
      if(u MATCHES "^(pf|game)_" AND NOT TARGET ${u})
        get_property(f GLOBAL PROPERTY STACKISLES_FOLDER_${m})
        message(FATAL_ERROR "${f}/module.cmake: ${m} uses ${u}, which is no module (no folder with sources)")
      endif()
    endforeach()
  endforeach()

  # Test harnesses: the engine-level one, and the game helpers built on it.
  stackisles_support(test_support tests/support ${PF_ALL} GTest::gtest)
  if(GAME_ALL)
    stackisles_support(test_support_game tests/support/game test_support ${GAME_ALL})
  endif()

  foreach(m ${mods})
    get_property(f GLOBAL PROPERTY STACKISLES_FOLDER_${m})
    if(f MATCHES "^platform/")
      stackisles_module_tests(${m} ${f} test_support)
    else()
      stackisles_module_tests(${m} ${f} test_support_game)
    endif()
  endforeach()

  if(TARGET game_app)
    add_executable(stackisles main/main.cpp)
    target_link_libraries(stackisles PRIVATE game_app)
    if(EMSCRIPTEN)
      stackisles_web_page(stackisles)
    endif()
  endif()
  # end-to-end tests of the whole app live in tests/e2e
  file(GLOB_RECURSE e2e_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
  if(e2e_srcs AND TARGET game_app)
    set(root ${CMAKE_BINARY_DIR}/include/game_tests)
    stackisles_stage_include(${root} tests)
    add_executable(test_e2e ${e2e_srcs})
    target_include_directories(test_e2e PRIVATE ${root})
    target_link_libraries(test_e2e PRIVATE game_app test_support_game GTest::gtest_main)
    add_dependencies(test_e2e stackisles)
    gtest_discover_tests(test_e2e DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "STACKISLES_BIN=$<TARGET_FILE:stackisles>;STACKISLES_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                         LABELS e2e)
  endif()

  # platform/ on its own, in a tree that holds no game folder at all (see the script).
  if(NOT STACKISLES_PLATFORM_ONLY AND NOT STACKISLES_SANITIZE)
    add_test(NAME platform_only_build
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/platform_only.sh ${CMAKE_BINARY_DIR}/platform-only)
    set_tests_properties(platform_only_build PROPERTIES TIMEOUT 600)
    # The module list itself: found, scoped and checked, in a scratch tree.
    add_test(NAME module_discovery
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cmake_modules_check.sh ${CMAKE_SOURCE_DIR}
                     ${CMAKE_BINARY_DIR}/module-discovery)
    set_tests_properties(module_discovery PROPERTIES TIMEOUT 300)
  endif()

  if(STACKISLES_BENCH AND NOT STACKISLES_PLATFORM_ONLY)
    find_package(benchmark REQUIRED)
    set(root ${CMAKE_BINARY_DIR}/include/bench)
    stackisles_stage_include(${root} bench)
    stackisles_stage_include(${root} tests)
    file(GLOB bench_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
    foreach(b ${bench_srcs})
      get_filename_component(bn ${b} NAME_WE)
      add_executable(bench_${bn} ${b})
      target_include_directories(bench_${bn} PRIVATE ${root})
      # bench/<name>.cmake may say what a benchmark links (stackisles_uses); else everything.
      # One that sets _stackisles_plain is a plain program, without the benchmark library.
      set(_stackisles_uses ${PF_ALL} ${GAME_ALL} test_support_game)
      set(_stackisles_plain FALSE)
      if(EXISTS ${CMAKE_SOURCE_DIR}/bench/${bn}.cmake)
        set(_stackisles_uses "")
        include(${CMAKE_SOURCE_DIR}/bench/${bn}.cmake)
      endif()
      target_link_libraries(bench_${bn} PRIVATE ${_stackisles_uses})
      if(NOT _stackisles_plain)
        target_link_libraries(bench_${bn} PRIVATE benchmark::benchmark)
      endif()
    endforeach()
  endif()
endmacro()
