# One static library per subsystem folder, and one GoogleTest executable per test folder.

# What an #include names, mapped to the target that provides it: a folder of src/ (its
# first component; marl/dsp and marl/ui are two) or a system package.
set(OSTREL_FOLDER_TARGETS
  base=orvane_base bridge=orvane_bridge core=orvane_core model=orvane_model marl/dsp=marl_dsp
  marl/ui=marl_ui text=orvane_text presets=orvane_presets editor=orvane_editor native=orvane_native
  shell=orvane_shell clap=orvane_clap lv2=orvane_lv2 ostrel=ostrel gallery=orvane_gallery)
set(OSTREL_PACKAGE_TARGETS
  fmt=PkgConfig::FMT utf8proc=PkgConfig::UTF8PROC cairo=PkgConfig::CAIRO
  ft2build=PkgConfig::FREETYPE fontconfig=PkgConfig::FONTCONFIG spng=PkgConfig::SPNG sndfile=PkgConfig::SNDFILE
  xcb=PkgConfig::XCB xkbcommon=PkgConfig::XKBCOMMON dbus=PkgConfig::DBUS lv2=PkgConfig::LV2)

function(ostrel_target_for_include line out)
  set(found "")
  if(line MATCHES "^#include \"(marl/[a-z_]+)/")
    set(key ${CMAKE_MATCH_1})
    set(table ${OSTREL_FOLDER_TARGETS})
  elseif(line MATCHES "^#include \"([a-z_]+)/")
    set(key ${CMAKE_MATCH_1})
    set(table ${OSTREL_FOLDER_TARGETS})
  elseif(line MATCHES "^#include <([a-z0-9_]+)[/.>]")
    set(key ${CMAKE_MATCH_1})
    set(table ${OSTREL_PACKAGE_TARGETS})
  endif()
  foreach(entry IN LISTS table)
    if(entry MATCHES "^${key}=(.+)$")
      set(found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A library `name` from every source below src/<dir> (subfolders included) that links
# exactly DEPS. Configuring stops when the files include a subsystem or package that DEPS
# does not name, or DEPS names one that no file includes, so the link lines stay a true
# map of the dependencies.
function(ostrel_subsystem name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src/${ARG_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.S)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${root}/${ARG_EXCLUDE}/")
    list(FILTER headers EXCLUDE REGEX "^${root}/${ARG_EXCLUDE}/")
  endif()
  if(NOT srcs)
    message(FATAL_ERROR "src/${ARG_DIR} has no sources for ${name}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})

  set(included "")
  foreach(file IN LISTS srcs headers)
    file(STRINGS ${file} lines REGEX "^#include [<\"]")
    foreach(line IN LISTS lines)
      ostrel_target_for_include("${line}" target)
      if(target AND NOT target STREQUAL name)
        list(APPEND included ${target})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES included)
  set(missing ${included})
  list(REMOVE_ITEM missing ${ARG_DEPS} "")
  set(unused ${ARG_DEPS})
  list(REMOVE_ITEM unused ${included} "")
  if(missing OR unused)
    message(FATAL_ERROR "${name}: links must match includes (src/${ARG_DIR} includes: ${included}; "
                        "add to DEPS: ${missing}; drop from DEPS: ${unused})")
  endif()
endfunction()

# One GoogleTest executable per test folder, named test_<folder>. LABELS marks tests that
# need something beyond the machine itself (`display`: an X server), so they can be run,
# or left out, on their own.
function(ostrel_test_folder folder)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "DEPS;LABELS" ${ARGN})
  string(REPLACE "/" "_" exe test_${folder})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "tests/${folder} has no *_test.cpp files")
  endif()
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  # Tests that share a server-wide resource (the X clipboard) run one at a time.
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
