# One static library per room of src/, and one GoogleTest executable per test folder.

# The layers, lowest first. A folder of src/ may use only folders of an earlier line, so
# two folders on one line never see each other (marl/dsp and marl/ui count as two folders);
# `shell` is the format-neutral instance core both plug-in shells call.
set(OSTREL_LAYERS
  "base"
  "bridge model marl/dsp core"
  "binding text presets"
  "editor"
  "native marl/ui"
  "shell"
  "clap lv2"
  "ostrel gallery")
# Inside a folder its rooms are layers the same way, lowest first; the folder's own files
# are the room named like the folder, and a subfolder not named here belongs to the room
# around it.
set(OSTREL_ROOMS_core "core" "core/raster" "core/widgets")
set(OSTREL_ROOMS_editor "editor/ui" "editor" "editor/browser" "editor/view")
# The editor window and the platform backends share a line: they meet only at the shell's
# interfaces below them, and the plug-in shell above hands one to the other.
set(OSTREL_ROOMS_native "native/present" "native/shell native/dialogs" "native native/x11 native/stub")
set(OSTREL_ROOMS_clap "clap/abi" "clap")
set(OSTREL_ROOMS_ostrel "ostrel" "ostrel/entry")
set(OSTREL_ROOMS_gallery "gallery" "gallery/entry")

# The platform backends know the shell's room (its interfaces, its events, its clock and
# the rules a window's size follows), the presenter's surface and nothing else of native/
# or above: what each may include, as rooms or single files of src/.
set(OSTREL_REACH_native_x11 base core native/present native/shell)
set(OSTREL_REACH_native_stub base core native/present native/shell)

# The target each room builds.
set(OSTREL_ROOM_TARGETS
  base=orvane_base bridge=orvane_bridge model=orvane_model marl/dsp=marl_dsp core=orvane_core
  core/raster=orvane_core_raster core/widgets=orvane_core_widgets binding=orvane_binding
  text=orvane_text presets=orvane_presets editor/ui=orvane_editor_ui editor=orvane_editor
  editor/browser=orvane_editor_browser editor/view=orvane_editor_view marl/ui=marl_ui
  native/present=orvane_native_present native/shell=orvane_native_shell native/dialogs=orvane_native_dialogs
  native=orvane_native native/x11=orvane_native_x11 native/stub=orvane_native_stub shell=orvane_shell
  clap/abi=orvane_clap_abi clap=orvane_clap lv2=orvane_lv2 ostrel=ostrel gallery=orvane_gallery)
# What a system header's first name component needs linked; other <...> headers are the
# compiler's own.
set(OSTREL_PACKAGE_TARGETS
  fmt=PkgConfig::FMT utf8proc=PkgConfig::UTF8PROC cairo=PkgConfig::CAIRO
  ft2build=PkgConfig::FREETYPE fontconfig=PkgConfig::FONTCONFIG spng=PkgConfig::SPNG sndfile=PkgConfig::SNDFILE
  xcb=PkgConfig::XCB xkbcommon=PkgConfig::XKBCOMMON dbus=PkgConfig::DBUS lv2=PkgConfig::LV2)
# Headers the build writes, which no source folder holds.
set(OSTREL_GENERATED_HEADERS build_stamp.h ostrel/artwork.h)
# Headers a package names by macro (FreeType's, after <ft2build.h>).
set(OSTREL_MACRO_INCLUDES FT_ADVANCES_H FT_ERRORS_H FT_FREETYPE_H FT_TRUETYPE_TABLES_H FT_TRUETYPE_TAGS_H)

# Every room of src/, from both lists.
set(OSTREL_ALL_ROOMS "")
foreach(line IN LISTS OSTREL_LAYERS)
  string(REPLACE " " ";" folders "${line}")
  foreach(folder IN LISTS folders)
    string(REPLACE "/" "_" key ${folder})
    list(APPEND OSTREL_ALL_ROOMS ${folder})
    foreach(room_line IN LISTS OSTREL_ROOMS_${key})
      string(REPLACE " " ";" rooms "${room_line}")
      list(APPEND OSTREL_ALL_ROOMS ${rooms})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES OSTREL_ALL_ROOMS)

# The room a path below src/ (a folder or a file) belongs to: the longest room it lies in.
function(ostrel_room_of path out)
  set(best "")
  foreach(room IN LISTS OSTREL_ALL_ROOMS)
    string(LENGTH "${room}" length)
    string(LENGTH "${best}" best_length)
    if((path STREQUAL room OR path MATCHES "^${room}/") AND length GREATER best_length)
      set(best ${room})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# A room's place: the line of its folder in OSTREL_LAYERS, the folder, and the line of the
# room among the folder's rooms.
function(ostrel_place room out_line out_folder out_room_line)
  set(index 0)
  foreach(line IN LISTS OSTREL_LAYERS)
    string(REPLACE " " ";" folders "${line}")
    foreach(folder IN LISTS folders)
      if(room STREQUAL folder OR room MATCHES "^${folder}/")
        set(${out_line} ${index} PARENT_SCOPE)
        set(${out_folder} ${folder} PARENT_SCOPE)
        string(REPLACE "/" "_" key ${folder})
        set(room_index 0)
        foreach(room_line IN LISTS OSTREL_ROOMS_${key})
          string(REPLACE " " ";" rooms "${room_line}")
          if(room IN_LIST rooms)
            set(${out_room_line} ${room_index} PARENT_SCOPE)
          endif()
          math(EXPR room_index "${room_index} + 1")
        endforeach()
        return()
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  message(FATAL_ERROR "src/${room} is on no layer: add its folder to OSTREL_LAYERS in cmake/ostrel.cmake")
endfunction()

# Sets `out` to TRUE when room `low` lies on a layer below room `high`.
function(ostrel_is_below low high out)
  ostrel_place(${low} low_line low_folder low_room)
  ostrel_place(${high} high_line high_folder high_room)
  set(below FALSE)
  if(low_folder STREQUAL high_folder)
    if(DEFINED low_room AND DEFINED high_room AND low_room LESS high_room)
      set(below TRUE)
    endif()
  elseif(low_line LESS high_line)
    set(below TRUE)
  endif()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

function(ostrel_lookup table key out)
  set(found "")
  foreach(entry IN LISTS ${table})
    if(entry MATCHES "^([^=]+)=(.+)$" AND CMAKE_MATCH_1 STREQUAL key)
      set(found ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The rooms and packages the files of `room` include, checked line by line: every include
# must be one the check reads, name its file from src/ without `..`, and reach only the
# room itself or a room below it. Sets `out` to the targets they need.
function(ostrel_check_includes room files out)
  set(needed "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(path ${CMAKE_MATCH_1})
        if(path MATCHES "(^|/)\\.\\.(/|$)")
          message(FATAL_ERROR "${shown}: `${line}` climbs out with `..`: name the file from src/ "
                              "(#include \"folder/file.h\"), and if that reaches a layer above "
                              "src/${room}, move the piece it needs down")
        endif()
        if(path IN_LIST OSTREL_GENERATED_HEADERS)
          continue()
        endif()
        get_filename_component(dir "${path}" DIRECTORY)
        ostrel_room_of("${dir}" target_room)
        if(NOT dir OR NOT target_room OR NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${path})
          message(FATAL_ERROR "${shown}: `${line}` names no file of src/: write the path from src/ "
                              "(#include \"folder/file.h\"), or list a generated header in "
                              "OSTREL_GENERATED_HEADERS")
        endif()
        if(target_room STREQUAL room)
          continue()
        endif()
        string(REPLACE "/" "_" reach_key ${room})
        if(DEFINED OSTREL_REACH_${reach_key} AND NOT path IN_LIST OSTREL_REACH_${reach_key}
           AND NOT target_room IN_LIST OSTREL_REACH_${reach_key})
          message(FATAL_ERROR "${shown}: `${line}` reaches beyond what src/${room} may know "
                              "(${OSTREL_REACH_${reach_key}}): a platform backend talks to the editor "
                              "only through src/native/shell; add what it needs there")
        endif()
        ostrel_is_below(${target_room} ${room} below)
        if(NOT below)
          message(FATAL_ERROR "${shown}: `${line}` reaches src/${target_room}, which is on the same "
                              "or a higher layer than src/${room} (cmake/ostrel.cmake): move what both "
                              "need into a lower room, or pass it in through an interface of "
                              "src/${room}")
        endif()
        ostrel_lookup(OSTREL_ROOM_TARGETS ${target_room} target)
        if(NOT target)
          message(FATAL_ERROR "${shown}: `${line}` reaches src/${target_room}, which builds no library")
        endif()
        list(APPEND needed ${target})
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        set(path ${CMAKE_MATCH_1})
        string(REGEX MATCH "^[^/.]+" key "${path}")
        ostrel_lookup(OSTREL_PACKAGE_TARGETS "${key}" target)
        if(target)
          list(APPEND needed ${target})
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]+([A-Z0-9_]+)[ \t]*$" AND CMAKE_MATCH_1 IN_LIST OSTREL_MACRO_INCLUDES)
      else()
        message(FATAL_ERROR "${shown}: `${line}` is not an include the layer check can read: "
                            "write #include \"folder/file.h\" or #include <header>")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES needed)
  set(${out} "${needed}" PARENT_SCOPE)
endfunction()

# Stops configuring unless `name` (room `room`) links exactly what its files include, and
# every library it links is on a lower layer.
function(ostrel_check_links name room deps included)
  foreach(dep IN LISTS deps)
    foreach(entry IN LISTS OSTREL_ROOM_TARGETS)
      if(entry MATCHES "^([^=]+)=(.+)$" AND CMAKE_MATCH_2 STREQUAL dep)
        set(dep_room ${CMAKE_MATCH_1})
        ostrel_is_below(${dep_room} ${room} below)
        if(NOT below)
          message(FATAL_ERROR "${name}: DEPS names ${dep} (src/${dep_room}), which is on the same "
                              "or a higher layer than src/${room} (cmake/ostrel.cmake): drop it, and move "
                              "what src/${room} needs of it into a lower room")
        endif()
      endif()
    endforeach()
  endforeach()
  set(missing ${included})
  list(REMOVE_ITEM missing ${deps} "")
  set(unused ${deps})
  list(REMOVE_ITEM unused ${included} "")
  if(missing OR unused)
    message(FATAL_ERROR "${name}: links must match includes (src/${room} includes: ${included}; "
                        "add to DEPS: ${missing}; drop from DEPS: ${unused})")
  endif()
endfunction()

# Compiles `target`'s sources in batches (OSTREL_UNITY), so names a file keeps to itself
# must not meet another file's: a test file keeps its helpers and tests in a namespace
# named after the file (`namespace knob_test {` in knob_test.cpp), and a library's two
# files that need one helper share it through a header. A source that cannot share a
# batch sets SKIP_UNITY_BUILD_INCLUSION.
function(ostrel_batch_sources target)
  if(OSTREL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${OSTREL_UNITY_BATCH})
  endif()
endfunction()

# A library `name` of the room src/<DIR>: its files and those of its subfolders that are no
# room of their own. It links exactly DEPS, which must be what the files include and lie on
# lower layers; an INTERFACE library when the room has headers only.
function(ostrel_subsystem name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src)
  ostrel_room_of(${ARG_DIR} room)
  if(NOT room STREQUAL ARG_DIR)
    message(FATAL_ERROR "src/${ARG_DIR} is no room: add it to its folder's rooms in cmake/ostrel.cmake")
  endif()
  ostrel_lookup(OSTREL_ROOM_TARGETS ${room} expected)
  if(NOT expected STREQUAL name)
    message(FATAL_ERROR "src/${room} builds ${expected}, not ${name}: rename the target or OSTREL_ROOM_TARGETS")
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${root}/${room}/*.cpp ${root}/${room}/*.S ${root}/${room}/*.h)
  set(srcs "")
  set(files "")
  foreach(file IN LISTS all)
    file(RELATIVE_PATH rel ${root} ${file})
    get_filename_component(dir ${rel} DIRECTORY)
    ostrel_room_of(${dir} file_room)
    if(file_room STREQUAL room)
      list(APPEND files ${file})
      if(NOT file MATCHES "\\.h$")
        list(APPEND srcs ${file})
      endif()
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "src/${room} has no files for ${name}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    ostrel_batch_sources(${name})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  ostrel_check_includes(${room} "${files}" included)
  list(REMOVE_ITEM included ${name})
  ostrel_check_links(${name} ${room} "${ARG_DEPS}" "${included}")
endfunction()

# One GoogleTest executable per test folder, named test_<folder>. LABELS marks tests that
# need something beyond the machine itself (`display`: an X server), so they can be run,
# or left out, on their own.
# Test folders that use the product: its own tests, the plug-in shells' tests (clap/x11 in a
# real window) and the host's tests of the built module. Any other test folder proves the
# framework without the product: it may neither link it, directly or through a library it
# links, nor include its headers.
set(OSTREL_PRODUCT_TEST_FOLDERS ostrel clap clap/x11 lv2 lv2/ui host/gui)

# The first way `deps` reach the product, through the targets they link, as
# "dep -> ... -> ostrel"; empty when they do not.
function(ostrel_product_path deps out)
  set(queue)
  foreach(dep IN LISTS deps)
    list(APPEND queue "${dep}|${dep}")
  endforeach()
  set(seen)
  while(queue)
    list(POP_FRONT queue entry)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 path)
    if(target STREQUAL "ostrel" OR target STREQUAL "ostrel_snapshot")
      string(REPLACE ">" " -> " path "${path}")
      set(${out} "${path}" PARENT_SCOPE)
      return()
    endif()
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${target} LINK_LIBRARIES)
      list(APPEND links ${own})
    endif()
    foreach(link IN LISTS links)
      # Generator expressions and plain library names lead to no target of ours.
      if(link AND NOT link MATCHES "[$<>]" AND NOT link MATCHES "-NOTFOUND$")
        list(APPEND queue "${link}|${path}>${link}")
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Stops configuring when a file of framework test folder `folder` (tests below `tests_dir`)
# includes a header of the product, itself or through a header of tests/ it includes: the
# product's headers are constexpr tables a test can use without linking anything, so the
# link rule alone would not see it.
function(ostrel_check_test_includes folder tests_dir files)
  if(folder IN_LIST OSTREL_PRODUCT_TEST_FOLDERS)
    return()
  endif()
  set(seen "")
  set(pending ${files})
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
      set(path ${CMAKE_MATCH_1})
      if(path MATCHES "^ostrel/")
        file(RELATIVE_PATH shown ${tests_dir} ${file})
        message(FATAL_ERROR "tests/${shown}: `${line}` brings the product into tests/${folder}: prove the "
                            "framework on the gallery's editor or a test layout of the tests' own "
                            "(tests/support), or move the test to the product's tests (tests/ostrel)")
      elseif(EXISTS ${tests_dir}/${path})
        list(APPEND pending ${tests_dir}/${path})
      endif()
    endforeach()
  endwhile()
endfunction()

function(ostrel_test_folder folder)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "DEPS;LABELS" ${ARGN})
  if(NOT folder IN_LIST OSTREL_PRODUCT_TEST_FOLDERS)
    ostrel_product_path("${ARG_DEPS}" product)
    if(product)
      message(FATAL_ERROR "tests/${folder} links the product (${product}): give the framework's tests a test "
                          "layout of their own (or the gallery's), or move the product's tests to tests/ostrel")
    endif()
  endif()
  string(REPLACE "/" "_" exe test_${folder})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "tests/${folder} has no *_test.cpp files")
  endif()
  ostrel_check_test_includes(${folder} ${CMAKE_CURRENT_SOURCE_DIR} "${srcs}")
  add_executable(${exe} ${srcs})
  ostrel_batch_sources(${exe})
  # The tests check the libraries' code as it ships (-O2); their own code needs no more
  # than -O1 and line tables, which compile in about half the time.
  target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-g1>)
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  # Tests that share a server-wide resource (the X clipboard, the screen) run one at a time.
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
