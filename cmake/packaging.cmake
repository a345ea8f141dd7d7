# `cpack -G DEB` (or `cmake --build build --target package`): the tree as
# one Debian package, vokadic, holding what `cmake --install` installs
# (the engine with the sample dictionary beside it, libvokadic-text with
# its header and pkg-config file, the tools with their man pages and shell
# completion, the Python package) and the systemd unit of vokadic-server.
# Configure with -DCMAKE_INSTALL_PREFIX=/usr for a package that Debian's
# paths expect. The open dictionary is packaged apart, by
# scripts/open-dictionary.sh --deb.
if(WIN32)
  return()
endif()

set(VOKADIC_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING
    "Where the systemd unit of vokadic-server goes, under the prefix")
if(TARGET vokadic-server)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vokadic-server.service
          DESTINATION ${VOKADIC_SYSTEMD_UNIT_DIR})
  # The load balancer in front of replicas (docs/deployment.md).
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/haproxy.cfg
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# Debian's copyright file, its licence paragraph the repository's LICENSE
# indented as the format wants (an empty line is " .").
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _vokadic_license_lines)
list(SUBLIST _vokadic_license_lines 4 -1 _vokadic_license_lines)
set(VOKADIC_LICENSE_TEXT "")
foreach(_line IN LISTS _vokadic_license_lines)
  if(_line STREQUAL "")
    set(_line ".")
  endif()
  string(APPEND VOKADIC_LICENSE_TEXT " ${_line}\n")
endforeach()
string(STRIP "${VOKADIC_LICENSE_TEXT}" VOKADIC_LICENSE_TEXT)
set(VOKADIC_LICENSE_TEXT " ${VOKADIC_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
               ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)

set(VOKADIC_PACKAGE_RELEASE 1 CACHE STRING "The Debian revision of the package")
set(VOKADIC_PACKAGE_MAINTAINER "vokadic developers <maintainers@users.noreply.c-seed-b9542c31.example>"
    CACHE STRING "The package's Maintainer field")

set(CPACK_GENERATOR DEB)
# Debian's paths whatever the build's own prefix (/usr/local by default).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME vokadic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VOKADIC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "embeddable English-Chinese dictionary engine and tools")
set(CPACK_PACKAGE_DESCRIPTION
    "vokadic translates an English word in its sentence (resolving its form to
a headword and finding the phrase it stands in), translates phrases, finds
the longest Chinese word at the start of a text and browses the sorted
headword lists. This package holds the engine library with a small sample
dictionary, libvokadic-text (the C interface in UTF-8, with its header and
pkg-config file, and a Python package over it), the command-line tools
(vokadic, vokadic-build, vokadic-check, vokadic-dump, vokadic-export) and
vokadic-server, which serves a dictionary over DICT and HTTP, with a
systemd unit.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VOKADIC_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vokadic.example/")
# dpkg-shlibdeps reads what the programs link; the engine and the text
# library are the package's own, found in the staging folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${PROJECT_BINARY_DIR}/_CPack_Packages/Linux/DEB/vokadic-${PROJECT_VERSION}-Linux${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
# vokadic-export and the Python package are Python 3.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "vokadic-dictionary-open, dict")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/prerm ${PROJECT_SOURCE_DIR}/packaging/postrm
    ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's rules: the man pages and changelog gzipped, the copyright file
# and changelog in /usr/share/doc/vokadic (packaging/debian_tree.cmake,
# run on the staged tree).
set(VOKADIC_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
set(VOKADIC_PACKAGE_MAN_DIR ${CMAKE_INSTALL_MANDIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian_tree.cmake.in
               ${PROJECT_BINARY_DIR}/packaging/debian_tree.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/debian_tree.cmake)
include(CPack)
