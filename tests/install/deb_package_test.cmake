# Builds the Debian package into a temporary folder and checks that it installs both programs,
# the tool's drawing part, the desktop entry, the icon, both manual pages, the copyright file,
# the changelog and the published library, that it names the libraries it needs, and that
# lintian finds no error in it when lintian is there.
# Run by ctest: cmake -DCPACK=... -DDPKG_DEB=... -DBUILD_DIR=... -DVERSION=... [-DLINTIAN=...]
#   -P this file.

string(RANDOM LENGTH 8 suffix)
set(out "${BUILD_DIR}/deb_package_test_${suffix}")
file(REMOVE_RECURSE "${out}")

function(fail message)
  file(REMOVE_RECURSE "${out}")
  message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND ${CPACK} -G DEB -B "${out}" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  fail("cpack -G DEB failed (${status}):\n${log}")
endif()
file(GLOB packages "${out}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  fail("expected one .deb in ${out}, found ${count}:\n${log}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${packages} RESULT_VARIABLE status OUTPUT_VARIABLE files)
if(NOT status EQUAL 0)
  fail("dpkg-deb -c failed (${status})")
endif()
foreach(path
        ./usr/bin/quentorix
        ./usr/bin/quentorix-cli
        ./usr/lib/quentorix/quentorix-cli-draw
        ./usr/share/applications/quentorix.desktop
        ./usr/share/icons/hicolor/scalable/apps/quentorix.svg
        ./usr/share/mime/packages/quentorix.xml
        ./usr/share/man/man1/quentorix.1.gz
        ./usr/share/man/man1/quentorix-cli.1.gz
        ./usr/share/doc/quentorix/copyright
        ./usr/share/doc/quentorix/changelog.gz
        ./usr/share/doc/quentorix/user_guide.html
        ./usr/share/quentorix/library/published.csv)
  string(FIND "${files}" " ${path}\n" at)
  if(at EQUAL -1)
    fail("the package lacks ${path}; it holds:\n${files}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} -I ${packages} RESULT_VARIABLE status OUTPUT_VARIABLE info)
if(NOT status EQUAL 0)
  fail("dpkg-deb -I failed (${status})")
endif()
foreach(field "Package: quentorix" "Version: ${VERSION}")
  string(FIND "${info}" " ${field}\n" at)
  if(at EQUAL -1)
    fail("the package's control lacks '${field}':\n${info}")
  endif()
endforeach()
# The dependencies come from dpkg-shlibdeps: the C library and Qt's widgets at least.
if(NOT info MATCHES "\n Depends: [^\n]*libc6" OR NOT info MATCHES "\n Depends: [^\n]*libqt6widgets6")
  fail("the package's Depends line lacks libc6 or libqt6widgets6:\n${info}")
endif()

if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} ${packages} OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(report MATCHES "(^|\n)E: ")
    fail("lintian finds errors in the package:\n${report}")
  endif()
  message(STATUS "lintian:\n${report}")
else()
  message(STATUS "lintian is not installed; the package is not checked with it")
endif()

file(REMOVE_RECURSE "${out}")
message(STATUS "${packages}: every file and the Depends line are there")
