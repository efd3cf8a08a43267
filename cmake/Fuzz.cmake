# Fuzz targets (clang's libFuzzer), one program per parser that reads outside input:
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DHOLE_BUILD_FUZZ=ON \
#       -DHOLE_SANITIZE=address,undefined -DHOLE_BUILD_TESTS=OFF -DHOLE_BUILD_BENCH=OFF
#   cmake --build build-fuzz --target hole_fuzz_all
#   build-fuzz/fuzz_template -max_total_time=30 build-fuzz/corpus/fuzz_template build-fuzz/seeds/fuzz_template
#
# Each target's seeds (build-fuzz/seeds/<target>/) are its hand-written inputs under
# fuzz/seeds/<target>/ plus the authored files named below, copied at configure time;
# build-fuzz/corpus/<target>/ collects what a run finds. hole_fuzz_all builds every
# target declared with hole_fuzz() below, and only them (not the game).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HOLE_BUILD_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
endif()

add_library(hole_fuzzenv STATIC ${CMAKE_SOURCE_DIR}/fuzz/FuzzEnv.cpp)
target_include_directories(hole_fuzzenv PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(hole_fuzzenv PRIVATE HOLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(hole_fuzzenv PUBLIC progress)

set(hole_fuzz_whole "")
foreach(l kestle tween wexa javabridge qksdk framework services progress)
  string(APPEND hole_fuzz_whole " $<TARGET_FILE:${l}>")
endforeach()

add_custom_target(hole_fuzz_all)

function(hole_fuzz name)
  cmake_parse_arguments(F "" "" "SEEDS" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  add_dependencies(hole_fuzz_all ${name})
  target_compile_options(${name} PRIVATE ${HOLE_WARNINGS})
  target_link_libraries(${name} PRIVATE hole_fuzzenv)
  # Whole layers, as in the game, so components registered by name are there.
  target_link_options(${name} PRIVATE -fsanitize=fuzzer "SHELL:-Wl,--whole-archive${hole_fuzz_whole} -Wl,--no-whole-archive")
  set(seeds ${CMAKE_BINARY_DIR}/seeds/${name})
  file(MAKE_DIRECTORY ${seeds} ${CMAKE_BINARY_DIR}/corpus/${name})
  file(GLOB own CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name}/*)
  foreach(f ${own} ${F_SEEDS})
    file(COPY ${f} DESTINATION ${seeds})
  endforeach()
endfunction()

hole_fuzz(fuzz_evaluator)
hole_fuzz(fuzz_config_document SEEDS ${CMAKE_SOURCE_DIR}/assets/Game/cfg/allCfgDb.json)
hole_fuzz(fuzz_remote_config   SEEDS ${CMAKE_SOURCE_DIR}/assets/Resources/cConfig.json)
hole_fuzz(fuzz_sdk_command     SEEDS ${CMAKE_SOURCE_DIR}/assets/Resources/qk_build_info.txt)
hole_fuzz(fuzz_sdk_reply)
hole_fuzz(fuzz_save_record)
hole_fuzz(fuzz_ui_package      SEEDS ${CMAKE_SOURCE_DIR}/tests/platform/wexa/data/Game/wexa/demo/demo_wex.bytes)
hole_fuzz(fuzz_template        SEEDS ${CMAKE_SOURCE_DIR}/assets/Game/scenes/First.kestle)
hole_fuzz(fuzz_input_script    SEEDS ${CMAKE_SOURCE_DIR}/assets/input/play_first_stage.json ${CMAKE_SOURCE_DIR}/assets/input/joystick_demo.json)
hole_fuzz(fuzz_animator)
hole_fuzz(fuzz_mesh)
hole_fuzz(fuzz_ad_config)
