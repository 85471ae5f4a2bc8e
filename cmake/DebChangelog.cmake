# Run by cpack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS):
# adds the changelog Debian expects of a package of its own,
# /usr/share/doc/parcelot/changelog.gz, signed by the package's maintainer
# (cmake/DebMaintainer.cmake), and compressed as Debian does; and makes every
# folder rwxr-xr-x, which the install asks for but the builder's umask cuts
# (077 would give folders only root may enter).
if(CPACK_GENERATOR STREQUAL "DEB")
    file(GLOB_RECURSE parcelot_staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
    foreach(parcelot_path IN LISTS parcelot_staged)
        if(IS_DIRECTORY "${parcelot_path}" AND NOT IS_SYMLINK "${parcelot_path}")
            file(CHMOD "${parcelot_path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endforeach()
    set(parcelot_doc "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/parcelot")
    configure_file("${CPACK_PARCELOT_CHANGELOG}" "${parcelot_doc}/changelog" @ONLY)
    execute_process(COMMAND "${CPACK_PARCELOT_GZIP}" -9 -n -f "${parcelot_doc}/changelog"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
