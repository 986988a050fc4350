# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration: the menu entry, the app icon in every hicolor size, the AppStream
# metainfo for software centres, and the man page.
set(FIFTYUP_APP_ID "org.fiftyup.FiftyUp" CACHE STRING "AppStream component ID")
set(FIFTYUP_HOMEPAGE "https://fifty-up.example.org" CACHE STRING
  "Web address of the game (the metainfo's screenshots are under HOMEPAGE/screenshots/)")
set(FIFTYUP_FULL_ASSETDIR "${CMAKE_INSTALL_FULL_DATADIR}/fifty-up")
set(FIFTYUP_FULL_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")

configure_file(packaging/fifty-up.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${FIFTYUP_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/fifty-up.6 ${CMAKE_BINARY_DIR}/packaging/fifty-up.6 @ONLY)

install(FILES packaging/fifty-up.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${FIFTYUP_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/fifty-up.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES assets/icons/fifty-up-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME fifty-up.png)
endforeach()
install(FILES assets/icons/fifty-up.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
