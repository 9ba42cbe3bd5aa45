# The manual page of the command-line tool and the Debian package of both programs.

include(GNUInstallDirs)

if(TARGET quentorix-cli)
  # Written from the tool's own help at build time, so the page always says what --help says.
  set(QX_MAN_PAGE ${PROJECT_BINARY_DIR}/man/quentorix-cli.1.gz)
  add_custom_command(
    OUTPUT ${QX_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:quentorix-cli> -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${QX_MAN_PAGE} -P ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
    DEPENDS quentorix-cli ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
    COMMENT "Writing the manual page of quentorix-cli from its help"
    VERBATIM)
  add_custom_target(qx_man_page ALL DEPENDS ${QX_MAN_PAGE})
  install(FILES ${QX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The published library, for people to read and to start their own data from; the programs
# carry the same bytes built in.
install(FILES ${PROJECT_SOURCE_DIR}/data/library/published.csv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quentorix/library)

set(CPACK_PACKAGE_NAME quentorix)
set(CPACK_PACKAGE_VENDOR Pelmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kv of hydronic balancing valves at a setting position")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quentorix shows the Kv chart and settings table of the balancing valves in its "
       "built-in catalogue, prints the chart and copies the table; quentorix-cli gives the "
       "same values to scripts.")
set(CPACK_PACKAGE_CONTACT "Pelmora <quentorix@pelmora.invalid>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link, as dpkg-shlibdeps finds them: Qt, the C++ runtime, libc.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The chart's labels are drawn in Arial; this gives its metrics.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# The package as `cpack -G DEB` builds it, checked with dpkg-deb, where the tools exist.
find_program(QX_DPKG_DEB dpkg-deb)
find_program(QX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QX_BUILD_TESTS AND CMAKE_CPACK_COMMAND AND QX_DPKG_DEB AND QX_DPKG_SHLIBDEPS
   AND TARGET quentorix AND TARGET quentorix-cli)
  add_test(NAME DebianPackage.HoldsBothProgramsTheDesktopEntryTheIconTheManPageAndDepends
           COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DDPKG_DEB=${QX_DPKG_DEB}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
                   -P ${PROJECT_SOURCE_DIR}/tests/install/deb_package_test.cmake)
  # cpack installs the whole build; nothing else should write into it meanwhile.
  set_tests_properties(DebianPackage.HoldsBothProgramsTheDesktopEntryTheIconTheManPageAndDepends
                       PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
endif()
