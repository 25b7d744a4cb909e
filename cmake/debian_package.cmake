# `cpack -G DEB` in a build tree: velmora_VERSION_ARCH.deb with both programs, the phrase data, the
# man pages and the copyright file under /usr, where the programs find the data as installed.
set(VELMORA_PACKAGE_MAINTAINER "velmora developers <velmora@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMORA_PACKAGE_MAINTAINER})
# The C and C++ libraries the programs link, read from the programs by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulated multi-node chat room for the terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "velmora seats you in a busy chat room of up to 50 virtual users who chat in
Finnish, come and go and whisper to you, while you type at an input line kept
under the newest line of the transcript. Everything they say is generated from
a phrase data file of categories and macros; velmora-check checks such files
and prints samples of what the room would say. It runs in any terminal, laid
out for 80 columns.")
set(CPACK_VELMORA_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/docs/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)

include(CPack)
