# Runs the configure-time layer check on one case, in a scratch tree of its own, and prints
# what the check needs linked; a refused case stops with the check's own message.
#   -DSOURCE_DIR=<repository> -DWORK=<scratch dir> -DROOM=<room> and either
#   -DLINE=<an include line> (checked as a file of ROOM) or -DDEPS=<targets, by commas>
#   (checked as ROOM's links)
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/ostrel.cmake)
set(PROJECT_SOURCE_DIR ${WORK})
file(REMOVE_RECURSE ${WORK}/src)

if(DEFINED LINE)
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
