# hole_precompile(<target> [TESTS] [EXTRA <header>...])
#   Precompiles, for <target> alone, the heavy headers that nearly every source includes
#   (the JSON library, which brings most of the standard library with it, and glm), the
#   test framework for test programs (TESTS), and EXTRA where a target includes more.
#   Each source still includes what it uses: the header check (cmake/HeaderCheck.cmake)
#   compiles without them, so a header that leans on the precompiled set fails there.
#   Targets of a few sources gain nothing and are left alone.
#
# Off by default: measured over the sanitizer builds it saves about a tenth of the
# compile time, and a compile that uses a precompiled header is not cached by ccache
# unless ccache is set up for it (sloppiness pch_defines,time_macros). -DHOLE_PCH=ON
# turns it on.
set(hole_pch_default OFF)
option(HOLE_PCH "Precompile the heavy common headers per target" ${hole_pch_default})

set(HOLE_PCH_HEADERS
  <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
  <any> <chrono> <filesystem> <fstream> <mutex> <optional> <sstream>)
set(HOLE_PCH_TEST_HEADERS <gtest/gtest.h>)
set(HOLE_PCH_MIN_SOURCES 4)

function(hole_precompile target)
  if(NOT HOLE_PCH)
    return()
  endif()
  cmake_parse_arguments(P "TESTS" "" "EXTRA" ${ARGN})
  get_target_property(srcs ${target} SOURCES)
  list(LENGTH srcs n)
  if(n LESS HOLE_PCH_MIN_SOURCES)
    return()
  endif()
  set(headers ${HOLE_PCH_HEADERS} ${P_EXTRA})
  if(P_TESTS)
    list(APPEND headers ${HOLE_PCH_TEST_HEADERS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
