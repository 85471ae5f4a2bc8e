# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE): the
# maintainer, and the time the files are stamped with. The
# Debian package names a maintainer with a mail address, which the project
# does not have: it is whoever builds the package, given as for Debian's own
# tools (dch, debuild) by DEBFULLNAME and DEBEMAIL, or NAME and EMAIL.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(parcelot_name "$ENV{DEBFULLNAME}")
    if(parcelot_name STREQUAL "")
        set(parcelot_name "$ENV{NAME}")
    endif()
    set(parcelot_mail "$ENV{DEBEMAIL}")
    if(parcelot_mail STREQUAL "")
        set(parcelot_mail "$ENV{EMAIL}")
    endif()
    # DEBEMAIL may hold the whole "Name <address>".
    if(parcelot_mail MATCHES "^(.*[^ ]) *<([^>]+)>$")
        set(parcelot_name "${CMAKE_MATCH_1}")
        set(parcelot_mail "${CMAKE_MATCH_2}")
    endif()
    if(parcelot_name STREQUAL "" OR NOT parcelot_mail MATCHES "^[^@ <>]+@[^@ <>]+$")
        message(FATAL_ERROR
            "The package's maintainer is whoever builds it: name yourself with your mail address, as "
            "Debian's tools expect, e.g. DEBFULLNAME='Your Name' DEBEMAIL=you@your.domain cpack -G DEB")
    endif()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${parcelot_name} <${parcelot_mail}>")
endif()

# Reproducible packages: cpack stamps every file, folder and archive member
# with SOURCE_DATE_EPOCH where it is set, as Debian's reproducible builds
# have it, so the same sources give the same bytes. A packager's (or
# dpkg-buildpackage's) own value stands; otherwise it is the time of the last
# commit, where the sources are a git checkout.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND CPACK_PARCELOT_GIT)
    execute_process(COMMAND "${CPACK_PARCELOT_GIT}" -C "${CPACK_PARCELOT_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE parcelot_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE parcelot_git_result ERROR_QUIET)
    if(parcelot_git_result EQUAL 0 AND parcelot_commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${parcelot_commit_time}")
    endif()
endif()
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    message(STATUS "No SOURCE_DATE_EPOCH and no git history to take it from: "
                   "the package's files carry the time of this build")
endif()
