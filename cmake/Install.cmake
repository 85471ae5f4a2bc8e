# Installation into the usual places of a Linux desktop, and the Debian package
# built from the same rules by CPack (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

set(PARCELOT_APP_ID org.parcelot.Parcelot)
set(PARCELOT_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
# The rendered sizes under data/icons (scripts/make-icons.sh writes them).
set(PARCELOT_ICON_SIZES 32 48 64 128 256)

install(TARGETS parcelot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PARCELOT_DATA_DIR}/${PARCELOT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PARCELOT_DATA_DIR}/${PARCELOT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PARCELOT_DATA_DIR}/icons/parcelot.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS PARCELOT_ICON_SIZES)
    install(FILES ${PARCELOT_DATA_DIR}/icons/${size}x${size}/parcelot.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME parcelot)
set(CPACK_PACKAGE_VENDOR "Parcelot developers")
set(CPACK_PACKAGE_CONTACT "Parcelot developers <parcelot@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/build[^/]*\\.configure\\.log$")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends is worked out from the linked libraries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The first line of the package description is CPACK_PACKAGE_DESCRIPTION_SUMMARY;
# this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A 6 x 6 board is cut into six outlined regions, the figures; six stars go on\n\
it so that every row, every column and every figure holds exactly one, and no\n\
two stars touch, not even diagonally. Parcelot places the stars by trial and\n\
error, animates every trial at a speed you set, writes a step log, and\n\
reports the cells tested, the placements tried and the time taken.")
include(CPack)
