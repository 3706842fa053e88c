# Where `cmake --install` puts what hosts and users run: the plug-ins into the folders hosts
# scan below LIBDIR, orvane-host and its man page beside other programs. A user without root
# points the plug-in folders at ~/.clap and ~/.lv2 (make install does). DESTDIR and
# CMAKE_INSTALL_PREFIX apply as usual.
include(GNUInstallDirs)
# Installing (and packaging) builds only what it installs, not the tests: see install-plugins.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Debian's multiarch LIBDIR (lib/x86_64-linux-gnu under /usr) is not where CLAP hosts look:
# they scan /usr/lib/clap, and every LV2 host scans /usr/lib/lv2, so the plug-ins go below
# the LIBDIR without its architecture folder.
string(REGEX REPLACE "/[^/]+-linux-gnu[^/]*$" "" plugin_libdir "${CMAKE_INSTALL_LIBDIR}")
set(OSTREL_CLAP_INSTALL_DIR ${plugin_libdir}/clap CACHE PATH "Folder Ostrel.clap is installed into")
set(OSTREL_LV2_INSTALL_DIR ${plugin_libdir}/lv2 CACHE PATH "Folder the Ostrel.lv2 bundle is installed into")

install(TARGETS Ostrel LIBRARY DESTINATION ${OSTREL_CLAP_INSTALL_DIR} COMPONENT plugins)
install(TARGETS Ostrel_lv2 Ostrel_lv2_ui LIBRARY DESTINATION ${OSTREL_LV2_INSTALL_DIR}/Ostrel.lv2 COMPONENT plugins)
install(FILES ${OSTREL_LV2_BUNDLE}/manifest.ttl ${OSTREL_LV2_BUNDLE}/Ostrel.ttl
  DESTINATION ${OSTREL_LV2_INSTALL_DIR}/Ostrel.lv2 COMPONENT plugins)
install(TARGETS orvane-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT plugins)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/orvane-host.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT plugins)

# What has to be built before `cmake --install` or `cpack`: only the installed targets.
add_custom_target(install-plugins)
add_dependencies(install-plugins Ostrel Ostrel_lv2 orvane-host)
