# Desktop integration, the manual page, the package's documents and the Debian package
# (cpack -G DEB). cmake --install and the package install the same files.
set(MARVELO_APP_ID "org.example.Marvelo")
set(MARVELO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/marvelo)
set(MARVELO_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)

# Addresses are built from the web site without its trailing slash, so none of them holds "//".
# The site serves the pictures of docs/ under screenshots/ for the software centres.
string(REGEX REPLACE "/+$" "" MARVELO_WEBSITE_BASE "${MARVELO_WEBSITE}")
configure_file(resources/${MARVELO_APP_ID}.metainfo.xml.in ${MARVELO_GENERATED_DIR}/${MARVELO_APP_ID}.metainfo.xml @ONLY)
configure_file(resources/doc/marvelo.6.in ${MARVELO_GENERATED_DIR}/marvelo.6 @ONLY)
configure_file(resources/doc/copyright.in ${MARVELO_GENERATED_DIR}/copyright @ONLY)
configure_file(resources/doc/changelog ${MARVELO_GENERATED_DIR}/changelog COPYONLY)

# Debian compresses manual pages and changelogs with gzip -9n: no name or time stamp inside, so
# the same sources make the same package. They are compressed while configuring, which runs
# again whenever a source above changes, so they exist whichever targets were built.
find_program(MARVELO_GZIP gzip REQUIRED)
foreach(file marvelo.6 changelog)
    set(plain ${MARVELO_GENERATED_DIR}/${file})
    if(NOT EXISTS ${plain}.gz OR ${plain} IS_NEWER_THAN ${plain}.gz)
        execute_process(COMMAND ${MARVELO_GZIP} -9n -c ${plain} OUTPUT_FILE ${plain}.gz COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()

install(FILES resources/${MARVELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MARVELO_GENERATED_DIR}/${MARVELO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/marvelo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${MARVELO_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES resources/icons/marvelo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MARVELO_APP_ID}.png)
endforeach()
# Section 6 holds the manual pages of games.
install(FILES ${MARVELO_GENERATED_DIR}/marvelo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${MARVELO_GENERATED_DIR}/copyright ${MARVELO_GENERATED_DIR}/changelog.gz NOTICE
        DESTINATION ${MARVELO_DOC_DIR})

# A stripped install (the package's) also drops the compiler's version notes, as Debian's own
# packages do; they are of no use to anyone running the program.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:marvelo>\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endif()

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
# As dpkg-deb packs Debian's own packages.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# A game, so the program lives in /usr/games (CMAKE_INSTALL_BINDIR), as Debian's policy asks of
# the games section.
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the speech plug-in and its voice, the card font, and the
# picture formats beyond JPEG, PNG and BMP that a drop may bring (WebP among them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng | espeak-ng, fonts-urw-base35, qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_GENERATOR "DEB")
include(CPack)
