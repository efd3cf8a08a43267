# Unity batches (HOLE_UNITY) compile a few sources of a target as one unit, and which
# sources share a batch shifts as files are added. UnityBatches.Names fails as soon as
# two sources of one target define the same file-local name, whether or not they share
# a batch today, so a clash shows in every build's tests, unity or not
# (tools/unitynames/unity_names.py says what it looks for).
# Included last, once every target holds all its sources.
get_property(hole_unity_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(hole_unity_lists "")
foreach(t ${hole_unity_targets})
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "EXECUTABLE")
    continue()
  endif()
  get_target_property(srcs ${t} SOURCES)
  set(listing "")
  foreach(s ${srcs})
    get_source_file_property(skip ${s} SKIP_UNITY_BUILD_INCLUSION)
    if(s MATCHES "\\.(cpp|cc|cxx)$" AND NOT skip)
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      string(APPEND listing "${s}\n")
    endif()
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/unity_names/${t}.txt)
  # Written only when the text differs.
  file(CONFIGURE OUTPUT ${out} CONTENT "${listing}" @ONLY)
  list(APPEND hole_unity_lists ${out})
endforeach()
add_test(NAME UnityBatches.Names COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/unitynames/unity_names.py
         ${hole_unity_lists})
add_test(NAME UnityBatches.Scanner COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/unity_names_test.py)
