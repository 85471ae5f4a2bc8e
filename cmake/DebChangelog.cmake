# Run by cpack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS):
# adds the changelog Debian expects of a package of its own,
# /usr/share/doc/parcelot/changelog.gz, signed by the package's maintainer
# (cmake/DebMaintainer.cmake), and compressed as Debian does.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(parcelot_doc "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/parcelot")
    configure_file("${CPACK_PARCELOT_CHANGELOG}" "${parcelot_doc}/changelog" @ONLY)
    execute_process(COMMAND "${CPACK_PARCELOT_GZIP}" -9 -n -f "${parcelot_doc}/changelog"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
