# The manual page of the command-line tool and the Debian package of both programs.

include(GNUInstallDirs)

# The date the pages and the changelog carry: the source's own, so that a build is
# reproducible. SOURCE_DATE_EPOCH wins, then the last commit, then a fixed date.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QX_SOURCE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(QX_SOURCE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE QX_SOURCE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT QX_SOURCE_EPOCH MATCHES "^[0-9]+$")
    set(QX_SOURCE_EPOCH 1767225600)
  endif()
endif()

find_program(QX_GZIP gzip REQUIRED)

# Both programs' pages, written from their own help at build time, so each page always says
# what --help says.
set(QX_MAN_PAGES "")
foreach(program quentorix quentorix-cli)
  if(TARGET ${program})
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DVERSION=${PROJECT_VERSION}
              -DEPOCH=${QX_SOURCE_EPOCH} -DGZIP=${QX_GZIP} -DOUTPUT=${page}
              -P ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
      DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
      COMMENT "Writing the manual page of ${program} from its help"
      VERBATIM)
    list(APPEND QX_MAN_PAGES ${page})
  endif()
endforeach()
if(QX_MAN_PAGES)
  add_custom_target(qx_man_page ALL DEPENDS ${QX_MAN_PAGES})
  install(FILES ${QX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The published library, for people to read and to start their own data from; the programs
# carry the same bytes built in.
install(FILES ${PROJECT_SOURCE_DIR}/data/library/published.csv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quentorix/library)

set(CPACK_PACKAGE_NAME quentorix)
set(CPACK_PACKAGE_VENDOR Pelmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hydronic balancing valves: Kv, settings and projects")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quentorix gives the Kv of hydronic balancing valves at a setting and the\n"
       "setting for a design flow, from a built-in catalogue or one of your own. It\n"
       "keeps balancing projects of many valves, checks the measured flows against\n"
       "the design and prints commissioning reports; quentorix-cli gives the same\n"
       "values to scripts.")
set(CPACK_PACKAGE_CONTACT "Pelmora <quentorix@pelmora.invalid>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The copyright file and the changelog every Debian package carries in its doc folder.
set(QX_ENV_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${QX_SOURCE_EPOCH})
string(TIMESTAMP QX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(QX_ENV_EPOCH STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} ${QX_ENV_EPOCH})
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog
               @ONLY)
set(QX_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${QX_CHANGELOG}
  COMMAND ${QX_GZIP} -n -9 -c ${PROJECT_BINARY_DIR}/doc/changelog > ${QX_CHANGELOG}
  DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(qx_changelog ALL DEPENDS ${QX_CHANGELOG})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${QX_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quentorix)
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
find_program(QX_LINTIAN lintian)
if(QX_BUILD_TESTS AND CMAKE_CPACK_COMMAND AND QX_DPKG_DEB AND QX_DPKG_SHLIBDEPS
   AND TARGET quentorix AND TARGET quentorix-cli)
  add_test(NAME DebianPackage.HoldsBothProgramsTheDesktopEntryTheIconTheManPageAndDepends
           COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DDPKG_DEB=${QX_DPKG_DEB}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
                   -DLINTIAN=$<$<BOOL:${QX_LINTIAN}>:${QX_LINTIAN}>
                   -P ${PROJECT_SOURCE_DIR}/tests/install/deb_package_test.cmake)
  # cpack installs the whole build; nothing else should write into it meanwhile.
  set_tests_properties(DebianPackage.HoldsBothProgramsTheDesktopEntryTheIconTheManPageAndDepends
                       PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
endif()
