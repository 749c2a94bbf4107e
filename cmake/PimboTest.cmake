# SPDX-License-Identifier: GPL-3.0-or-later
# pimbo_add_test(<name> LABEL <label> SOURCES <file>... [LIBRARIES <target>...] [RESOURCES]
#                [PROPERTIES <ctest property> <value>...])
# One GoogleTest executable whose tests CTest finds and runs under <label> (unit, e2e, soak).
# RESOURCES links the toy's compiled-in pictures; the test-support headers are always on the
# include path.
find_package(GTest REQUIRED)
include(GoogleTest)

function(pimbo_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RESOURCES" "LABEL" "SOURCES;LIBRARIES;PROPERTIES")
  if(NOT arg_LABEL OR NOT arg_SOURCES)
    message(FATAL_ERROR "pimbo_add_test(${name}) needs a LABEL and SOURCES")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  if(arg_RESOURCES)
    pimbo_link_resources(${name})
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES}
                       DISCOVERY_TIMEOUT 30)
endfunction()
