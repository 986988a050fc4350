# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build tree makes fifty-up_VERSION_ARCH.deb, its
# library dependencies found by dpkg-shlibdeps from the installed binary.
set(CPACK_PACKAGE_NAME "fifty-up")
set(CPACK_PACKAGE_VENDOR "The Fifty Up developers")
set(CPACK_PACKAGE_CONTACT "The Fifty Up developers <fifty-up@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game for children that teaches the 50 United States")
set(CPACK_PACKAGE_DESCRIPTION
  "A right answer to a question about a state (its capital, abbreviation, shape, nickname, \
neighbours, a landmark, a city or its flag) wins the state as a cartoon character, which the \
player stacks into a tower that has to reach the checkered line. Finished levels earn states \
for a collection shown on a map, which opens four bonus games.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${FIFTYUP_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/COPYING")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the game first fetches something (libcurl) and when the sound device opens
# (SDL_mixer), so dpkg-shlibdeps does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85), libsdl2-mixer-2.0-0 (>= 2.6)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR "DEB")
set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build.*/" "/node_modules/" "/out/")
include(CPack)
