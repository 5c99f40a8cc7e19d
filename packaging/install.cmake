# What `cmake --install` lays out, and the Debian package CPack makes of it. Every path is
# relative to the prefix, so the tree runs wherever it is put:
#   bin/rivanta                   the program (run path $ORIGIN/../lib/rivanta)
#   lib/rivanta/                  the application library
#   share/rivanta/assets/         fonts and icon font, found relative to the program
#   share/applications/, share/metainfo/, share/icons/hicolor/   desktop integration
# On Windows the library sits beside rivanta.exe and windeployqt adds Qt beside them.

set(RIVANTA_APP_ID com.qorvix.rivanta)
set(RIVANTA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS rivanta RUNTIME DESTINATION bin)
install(TARGETS rivanta_app
  LIBRARY DESTINATION ${RIVANTA_INSTALL_LIBDIR}
  RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/rivanta/assets)

if(WIN32)
  # Qt's libraries, plug-ins and the QML modules the interface imports, beside the program.
  if(TARGET Qt6::windeployqt)
    get_target_property(RIVANTA_WINDEPLOYQT Qt6::windeployqt IMPORTED_LOCATION)
  else()
    find_program(RIVANTA_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/bin" REQUIRED)
  endif()
  install(CODE "
    execute_process(
      COMMAND \"${RIVANTA_WINDEPLOYQT}\" --qmldir \"${CMAKE_SOURCE_DIR}/app/ui/qml\" --no-compiler-runtime
              \"\${CMAKE_INSTALL_PREFIX}/bin/rivanta.exe\"
      COMMAND_ERROR_IS_FATAL ANY)")
  return()
endif()

install(FILES ${RIVANTA_PACKAGING_DIR}/${RIVANTA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${RIVANTA_PACKAGING_DIR}/${RIVANTA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${RIVANTA_PACKAGING_DIR}/icons/rivanta.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME ${RIVANTA_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${RIVANTA_PACKAGING_DIR}/icons/hicolor/${size}x${size}/rivanta.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${RIVANTA_APP_ID}.png)
endforeach()

# The Debian package: /usr prefix, library dependencies found by dpkg-shlibdeps; the QML modules
# the interface imports are loaded at run time, so no linker tool sees them: named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rivanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Qorvix)
set(CPACK_PACKAGE_CONTACT "Qorvix <rivanta@qorvix.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Front desk of a small hotel")
set(CPACK_PACKAGE_DESCRIPTION
  "Rivanta keeps a small hotel's floors and rooms, checks guests into free rooms, records which
days of each stay are paid and checks guests out, with a one-page PDF receipt and invoice for
every stay. The interface is in Arabic, right to left. All data stays on the computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://rivanta.qorvix.com)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtqml-workerscript")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)
