# Checks of the desktop files and of what `cmake --install` and `cpack -G DEB`
# install (tests/install_test.sh). Label: install.
foreach(check IN ITEMS desktop-entry metainfo icons cmake-install deb)
    add_test(NAME install.${check}
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install_test.sh ${check}
                     ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    set_tests_properties(install.${check} PROPERTIES
        LABELS install
        TIMEOUT 120
        ENVIRONMENT "CMAKE=${CMAKE_COMMAND};CPACK=${CMAKE_CPACK_COMMAND}")
endforeach()
# Both rewrite the build folder's install_manifest.txt (and put it back).
set_tests_properties(install.cmake-install install.deb PROPERTIES
    RESOURCE_LOCK parcelot_install_manifest)
# The longest of them (see tests/CMakeLists.txt on COST).
set_tests_properties(install.deb PROPERTIES COST 10)

# A packager's configures: the program alone, and without the test packages.
add_test(NAME install.configure
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/configure_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
set_tests_properties(install.configure PROPERTIES
    LABELS install TIMEOUT 120 ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")
