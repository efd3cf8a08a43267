# hole_header_check: compiles every project header alone, one generated source per
# header holding nothing but its #include, so a header that leans on another one being
# included first fails the build. Headers are globbed, so new ones are covered at once.
set(hole_header_globs "")
foreach(dir platform qksdk framework services progress ui startup gameplay modes devtools app tools tests fuzz)
  list(APPEND hole_header_globs ${CMAKE_SOURCE_DIR}/${dir}/*.h)
endforeach()
file(GLOB_RECURSE hole_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${hole_header_globs})
set(hole_header_srcs "")
foreach(h ${hole_headers})
  set(src ${CMAKE_BINARY_DIR}/header_check/${h}.cpp)
  # Written only when the text differs, so a reconfigure recompiles nothing.
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${h}\"\n" @ONLY)
  list(APPEND hole_header_srcs ${src})
endforeach()
add_library(hole_header_check OBJECT ${hole_header_srcs})
set_target_properties(hole_header_check PROPERTIES UNITY_BUILD OFF)
target_compile_options(hole_header_check PRIVATE ${HOLE_WARNINGS})
target_link_libraries(hole_header_check PRIVATE progress hole_testsupport GTest::gtest GTest::gmock)
# The upper layers, where they exist, bring their own include paths (and the desktop
# layer its SDL and GL ones); the engine's private physics headers need Bullet's.
foreach(layer ui startup gameplay modes devtools desktop)
  if(TARGET ${layer})
    target_link_libraries(hole_header_check PRIVATE ${layer})
  endif()
endforeach()
target_include_directories(hole_header_check SYSTEM PRIVATE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR})
