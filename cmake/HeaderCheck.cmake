# hole_header_check: compiles every project header alone, one generated source per
# header holding nothing but its #include, so a header that leans on another one being
# included first fails the build. Headers are globbed, so new ones are covered at once.
file(GLOB_RECURSE hole_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/qksdk/*.h ${CMAKE_SOURCE_DIR}/framework/*.h
  ${CMAKE_SOURCE_DIR}/services/*.h ${CMAKE_SOURCE_DIR}/progress/*.h ${CMAKE_SOURCE_DIR}/app/*.h
  ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/fuzz/*.h)
set(hole_header_srcs "")
foreach(h ${hole_headers})
  set(src ${CMAKE_BINARY_DIR}/header_check/${h}.cpp)
  # Written only when the text differs, so a reconfigure recompiles nothing.
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${h}\"\n" @ONLY)
  list(APPEND hole_header_srcs ${src})
endforeach()
add_library(hole_header_check OBJECT ${hole_header_srcs})
target_compile_options(hole_header_check PRIVATE ${HOLE_WARNINGS})
target_link_libraries(hole_header_check PRIVATE progress hole_testsupport GTest::gtest GTest::gmock)
