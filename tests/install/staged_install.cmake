# Installs the build into a staging folder with DESTDIR below PREFIX, as a package build
# does, and checks that what hosts and users look for is there and loads from there:
# cmake -DBUILD=<build dir> -DSTAGE=<empty folder> -DPREFIX=/usr -P staged_install.cmake
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(root ${STAGE}${PREFIX})
foreach(path lib/clap/Ostrel.clap lib/lv2/Ostrel.lv2/Ostrel.so lib/lv2/Ostrel.lv2/Ostrel_ui.so lib/lv2/Ostrel.lv2/manifest.ttl
             lib/lv2/Ostrel.lv2/Ostrel.ttl bin/orvane-host share/man/man1/orvane-host.1)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "${PREFIX}/${path} was not installed")
  endif()
endforeach()

# Installed binaries carry no debug information.
foreach(path lib/clap/Ostrel.clap lib/lv2/Ostrel.lv2/Ostrel.so lib/lv2/Ostrel.lv2/Ostrel_ui.so bin/orvane-host)
  execute_process(COMMAND readelf -S ${root}/${path} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_info")
    message(FATAL_ERROR "${PREFIX}/${path} is not stripped")
  endif()
endforeach()

# The installed host loads the installed CLAP module.
execute_process(COMMAND ${root}/bin/orvane-host info ${root}/lib/clap/Ostrel.clap
  RESULT_VARIABLE failed OUTPUT_VARIABLE info ERROR_VARIABLE info)
if(failed OR NOT info MATCHES "labs.quenby.ostrel")
  message(FATAL_ERROR "orvane-host could not load the installed Ostrel.clap:\n${info}")
endif()

# An LV2 host finds the installed bundle by the standard search path.
set(ENV{LV2_PATH} ${root}/lib/lv2)
execute_process(COMMAND lv2info urn:labs.quenby.ostrel
  RESULT_VARIABLE failed OUTPUT_VARIABLE lv2 ERROR_VARIABLE lv2)
if(failed OR NOT lv2 MATCHES "Bit Depth")
  message(FATAL_ERROR "lv2info did not find the installed Ostrel.lv2:\n${lv2}")
endif()
file(REMOVE_RECURSE ${STAGE})
