# Desktop integration and the Debian package (cpack -G DEB).
set(MARVELO_APP_ID "org.example.Marvelo")

install(FILES resources/${MARVELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${MARVELO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/marvelo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${MARVELO_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES resources/icons/marvelo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MARVELO_APP_ID}.png)
endforeach()
install(FILES NOTICE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marvelo)

set(CPACK_PACKAGE_NAME "marvelo")
set(CPACK_PACKAGE_VENDOR "The Marvelo Team")
set(CPACK_PACKAGE_CONTACT "The Marvelo Team <${MARVELO_AUTHOR_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture bingo for classrooms, care homes and parties")
set(CPACK_PACKAGE_DESCRIPTION "Marvelo calls picture bingo games: 24 named pictures in a random order,\n\
shown large, named aloud and filling a board. It prints batches of playing\n\
cards and builds new picture sets from JPEG images.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MARVELO_WEBSITE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the speech plug-in and its voice, and the card font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng | espeak-ng, fonts-urw-base35, qt6-qpa-plugins")
set(CPACK_GENERATOR "DEB")
include(CPack)
