# `cpack` makes a Debian package of what `cmake --install` puts below /usr: the plug-ins
# where hosts look and orvane-host with its man page. Library dependencies come from
# dpkg-shlibdeps; the binaries are stripped and their debug information goes to a separate
# -dbgsym package, as Debian's own packages have it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR "Quenby Labs")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ostrel, a companding bit crusher (CLAP and LV2 plug-ins)")
set(CPACK_PACKAGE_DESCRIPTION "A companding amplitude quantiser with soft steps, as a CLAP and an LV2 audio\neffect with an X11 editor, and orvane-host, a small CLAP host for the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL plugins)
set(CPACK_DEBIAN_PLUGINS_PACKAGE_NAME ostrel)
set(CPACK_DEBIAN_PLUGINS_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quenby Labs <ostrel@quenby.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenby.invalid/ostrel")
include(CPack)
