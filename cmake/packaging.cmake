# The documents every installed tree carries, and the packages CPack makes:
# a Debian package of the Linux build, a zip of the 64-bit Windows build
# with the 32-bit module in a folder of its own. scripts/package.sh makes
# both.
if(NOT KAVRO_HOST OR EMSCRIPTEN)
  return()
endif()

install(FILES README.md DESTINATION ${KAVRO_INSTALL_DOC_DIR})
install(DIRECTORY docs/ DESTINATION ${KAVRO_INSTALL_DOC_DIR})

set(CPACK_PACKAGE_NAME kavro)
set(CPACK_PACKAGE_VENDOR "The Kavro team")
set(CPACK_PACKAGE_CONTACT "The Kavro team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Symbol drawing tools module, with the host and the kavro command that drive it")
set(CPACK_PACKAGE_DESCRIPTION
  "A plug-in module of sixteen symbol drawing tools for a vector-illustration host, our own \
small host that loads it, and the kavro command, which plays scripts of host messages \
against the module and writes the document as SVG.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The zip holds this build's install tree and the 32-bit build's module
  # alone, in a folder of its own (its component module32,
  # plugin/CMakeLists.txt): the 32-bit build's programs stay out.
  set(KAVRO_WINDOWS_32BIT_BUILD ${CMAKE_BINARY_DIR}/../i686 CACHE PATH
    "The 32-bit Windows build whose module the zip carries")
  get_filename_component(KAVRO_WINDOWS_32BIT_BUILD_PATH ${KAVRO_WINDOWS_32BIT_BUILD} ABSOLUTE)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};Kavro;ALL;/" "${KAVRO_WINDOWS_32BIT_BUILD_PATH};Kavro;module32;/")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # The package's dependencies are what dpkg-shlibdeps finds the programs
  # and the module linked against; the platform library they share is the
  # package's own.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/host/platform)
endif()

include(CPack)
