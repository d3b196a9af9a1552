# libFuzzer targets (clang only; scripts/fuzz.sh builds and runs them). Every library of the
# build is compiled with fuzzer coverage and ASan/UBSan (see CMakeLists.txt); each target here
# adds the fuzzer's own main.
set(fuzz_targets
    layout        game_board
    goals         game_core
    tuning        game_board
    tracks        game_runner
    islands       game_meta
    settings      pf_sdk
    remote_config pf_sdk
    script        fmt::fmt
    store         pf_store)
set(fuzz_root ${CMAKE_BINARY_DIR}/include/fuzz)
stackisles_stage_include(${fuzz_root} fuzz)
list(LENGTH fuzz_targets n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET fuzz_targets ${i} name)
  list(GET fuzz_targets ${j} uses)
  set(srcs ${CMAKE_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
  add_executable(fuzz_${name} ${srcs})
  target_include_directories(fuzz_${name} PRIVATE ${fuzz_root})
  target_link_libraries(fuzz_${name} PRIVATE ${uses} pf_content)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
# The script parser lives in the app, which links the whole game and the window: compile just
# its parser into the target, with the wall clock it reads `clock` lines with.
target_sources(fuzz_script PRIVATE ${CMAKE_SOURCE_DIR}/app/Script.cpp)
target_include_directories(fuzz_script PRIVATE ${CMAKE_BINARY_DIR}/include/game_app)
target_link_libraries(fuzz_script PRIVATE pf_clock)
