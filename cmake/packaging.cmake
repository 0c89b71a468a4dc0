# The Debian package: `cpack -G DEB` in the release build (tools/package.sh
# does both). Dependencies come from dpkg-shlibdeps; the platform plugins are
# loaded at run time, so they are named here.
# Debian requires a maintainer address. The project has none, and ".invalid"
# is reserved never to exist (RFC 2606), so this one names no one's domain
# and reaches no one; whoever hands the package on sets their own.
set(KALEIDO_PACKAGE_MAINTAINER "The Kaleidozyklus developers <developers@kaleidozyklus.invalid>"
    CACHE STRING "Maintainer named in the package")

set(CPACK_PACKAGE_NAME kaleidozyklus)
set(CPACK_PACKAGE_VENDOR "The Kaleidozyklus developers")
set(CPACK_PACKAGE_CONTACT "${KALEIDO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compute, draw and turn a kaleidocycle")
set(CPACK_PACKAGE_DESCRIPTION
    "Kaleidozyklus draws a kaleidocycle, a closed ring of tetrahedra joined at
opposite edges that turns through itself without end, and turns it in a
window. The command-line exporter kaleidozyklus-export renders the same
pictures and the turning motion to PNG, SVG, JSON, OBJ and animated GIF
files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants a compressed change log beside the copyright.
execute_process(COMMAND date -u -R -d "${KALEIDO_RELEASE_DATE}"
    OUTPUT_VARIABLE KALEIDO_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE dateFailed)
if(dateFailed)
    string(TIMESTAMP KALEIDO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
find_program(GZIP gzip)
if(GZIP)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
        COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
        DEPENDS ${CMAKE_BINARY_DIR}/changelog)
    add_custom_target(kaleido_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
    install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
