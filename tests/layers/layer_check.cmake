# Runs the configure-time layer check on one case, in a scratch tree of its own, and prints
# what the check needs linked; a refused case stops with the check's own message.
#   -DSOURCE_DIR=<repository> -DWORK=<scratch dir> -DROOM=<room> and one of
#   -DLINE=<an include line> (checked as a file of ROOM), -DDEPS=<targets, by commas>
#   (checked as ROOM's links) or -DTEST_LINE=<an include line> (ROOM is a test folder, and
#   the line sits in a fixture of tests/support that a test file of it includes)
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/ostrel.cmake)
set(PROJECT_SOURCE_DIR ${WORK})
file(REMOVE_RECURSE ${WORK}/src ${WORK}/tests)

if(DEFINED TEST_LINE)
  file(WRITE ${WORK}/tests/support/case_fixture.h "#pragma once\n${TEST_LINE}\n")
  file(WRITE ${WORK}/tests/${ROOM}/case_test.cpp "#include \"support/case_fixture.h\"\n")
  ostrel_check_test_includes(${ROOM} ${WORK}/tests ${WORK}/tests/${ROOM}/case_test.cpp)
  message(STATUS "takes no product header")
elseif(DEFINED LINE)
  # The file the line names exists, so only the layer rules decide.
  if(LINE MATCHES "\"([^\"]+/[^\"]+)\"")
    set(named ${CMAKE_MATCH_1})
    if(NOT named MATCHES "\\.\\.")
      file(WRITE ${WORK}/src/${named} "#pragma once\n")
    endif()
  endif()
  file(WRITE ${WORK}/src/${ROOM}/case.h "#pragma once\n${LINE}\n")
  ostrel_check_includes(${ROOM} ${WORK}/src/${ROOM}/case.h needed)
  message(STATUS "needs: ${needed}")
else()
  string(REPLACE "," ";" deps "${DEPS}")
  ostrel_lookup(OSTREL_ROOM_TARGETS ${ROOM} name)
  ostrel_check_links(${name} ${ROOM} "${deps}" "${deps}")
  message(STATUS "links: ${DEPS}")
endif()
