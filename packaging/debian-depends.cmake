# Read by cpack as it starts a package (CPACK_PROJECT_CONFIG_FILE): the Debian package's Depends
# beyond the libraries, worked out from the sources as they are now. A module that no installed
# package holds stops the package.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
execute_process(
  COMMAND "${CPACK_RIVANTA_QML_DEPENDS}" "${CPACK_RIVANTA_QMLIMPORTSCANNER}" "${CPACK_RIVANTA_QML_SOURCES}"
          "${CPACK_RIVANTA_QT_QML_DIR}"
  OUTPUT_VARIABLE rivanta_qml_packages
  OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" rivanta_depends "${rivanta_qml_packages}")
foreach(link IN LISTS CPACK_RIVANTA_FONT_LINKS)
  string(REPLACE "|" ";" link "${link}")
  list(GET link 1 package)
  list(APPEND rivanta_depends ${package})
endforeach()
list(REMOVE_DUPLICATES rivanta_depends)
list(JOIN rivanta_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
