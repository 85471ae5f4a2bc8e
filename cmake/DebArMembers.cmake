# Run by cpack once the package is built (CPACK_POST_BUILD_SCRIPTS): cpack
# writes each member of the .deb's ar container (debian-binary, control.tar,
# data.tar) with the mode its temporary file had under the builder's umask.
# dpkg reads no member's mode, and dpkg-deb writes them all rw-r--r--; so
# does this, so that builders with different umasks get the same bytes.
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(parcelot_deb IN LISTS CPACK_PACKAGE_FILES)
        file(SIZE "${parcelot_deb}" parcelot_total)
        set(parcelot_offset 8) # past "!<arch>\n"
        while(parcelot_offset LESS parcelot_total)
            # A member's header: 60 bytes of text, its mode (octal) 40 bytes
            # in, its size (decimal) 48 bytes in; members are padded to an
            # even length.
            file(READ "${parcelot_deb}" parcelot_header OFFSET ${parcelot_offset} LIMIT 60)
            string(SUBSTRING "${parcelot_header}" 40 8 parcelot_mode)
            string(SUBSTRING "${parcelot_header}" 48 10 parcelot_size)
            string(STRIP "${parcelot_size}" parcelot_size)
            if(NOT parcelot_size MATCHES "^[0-9]+$" OR NOT parcelot_mode MATCHES "^100[0-7][0-7][0-7]  $")
                message(FATAL_ERROR "${parcelot_deb}: not an ar member at byte ${parcelot_offset}")
            endif()
            if(NOT parcelot_mode STREQUAL "100644  ")
                math(EXPR parcelot_at "${parcelot_offset} + 40")
                execute_process(
                    COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none"
                            sh "${parcelot_deb}" ${parcelot_at}
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()
            math(EXPR parcelot_offset "${parcelot_offset} + 60 + ${parcelot_size} + ${parcelot_size} % 2")
        endwhile()
    endforeach()
endif()
