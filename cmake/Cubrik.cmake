# cubrik_test(NAME SOURCES ... LIBS ... [GUI])
# One GoogleTest binary per module. GUI tests run under their own Xvfb server, one at a time,
# with a private home so that they never touch the user's folders.
#
# Built for Windows and run under Wine, a binary is one test, run whole: Wine takes a second to
# start, once per binary rather than once per case. Its fixtures are named with Wine's drive
# letter for the root of the file system, as a Windows program sees them.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(CUBRIK_FIXTURES_DIR "Z:${PROJECT_SOURCE_DIR}/tests/fixtures")
else()
  set(CUBRIK_FIXTURES_DIR "${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()

function(cubrik_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CUBRIK_FIXTURES="${CUBRIK_FIXTURES_DIR}")
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
  elseif(T_GUI)
    add_test(NAME ${name}
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/gui-test.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "CUBRIK_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  endif()
endfunction()

# A Qt Test binary (QTEST_MAIN), run under Xvfb like the GUI GoogleTest binaries.
function(cubrik_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/gui-test.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 600)
endfunction()
