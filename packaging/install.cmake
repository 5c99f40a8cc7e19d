# What `cmake --install` lays out, and the Debian package CPack makes of it. Every path is
# relative to the prefix, so the tree runs wherever it is put:
#   bin/rivanta                   the program (run path $ORIGIN/../lib/<multiarch>/rivanta)
#   lib/<multiarch>/rivanta/      the application library (lib/rivanta/ without a multiarch name)
#   share/rivanta/assets/         fonts and icon font, found relative to the program
#   share/applications/, share/metainfo/, share/icons/hicolor/   desktop integration
#   share/man/man1/rivanta.1.gz, share/doc/rivanta/   manual page, copyright, changelog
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
      COMMAND \"${RIVANTA_WINDEPLOYQT}\" --qmldir \"${CMAKE_SOURCE_DIR}/app/ui\" --no-compiler-runtime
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

# The Debian package: /usr prefix; library dependencies found by dpkg-shlibdeps, and at package
# time the packages of the QML modules the interface imports (packaging/qml-depends), which only
# the running program loads, so no linker tool sees them. The fonts Debian ships in font packages
# become links to those packages' files (packaging/debian-fonts.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rivanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Qorvix)
set(CPACK_PACKAGE_CONTACT "Qorvix <rivanta@qorvix.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Front desk of a small hotel")
# Lines of at most 80 characters, as Debian's description format asks.
set(CPACK_PACKAGE_DESCRIPTION
  "Rivanta keeps a small hotel's floors and rooms, checks guests into free rooms,
records which days of each stay are paid and checks guests out, with a one-page
PDF receipt and invoice for every stay. The interface is in Arabic, right to
left. All data stays on the computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://rivanta.qorvix.com)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The desktop's opener (share, links), and native file dialogs: GTK's through Qt's GTK theme, or
# the desktop portal's, which Qt uses on its own where one runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-translations-l10n, qt6-wayland, xdg-utils, qt6-gtk-platformtheme | xdg-desktop-portal-gtk")

set(CPACK_RIVANTA_QML_DEPENDS ${RIVANTA_PACKAGING_DIR}/qml-depends)
get_target_property(CPACK_RIVANTA_QMLIMPORTSCANNER Qt6::qmlimportscanner IMPORTED_LOCATION)
set(CPACK_RIVANTA_QML_SOURCES ${CMAKE_SOURCE_DIR}/app/ui)
set(CPACK_RIVANTA_QT_QML_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
# Asset, the Debian font package that ships it, and where.
set(CPACK_RIVANTA_FONT_LINKS
  "fonts/NotoSansArabic-Regular.ttf|fonts-noto-core|/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"
  "fonts/NotoSansArabic-Bold.ttf|fonts-noto-core|/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"
  "icons/MaterialIcons-Regular.ttf|fonts-material-design-icons-iconfont|/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")
# Licence texts of the assets: the package carries them in its copyright file instead.
set(CPACK_RIVANTA_DROPPED_ASSETS fonts/OFL.txt fonts/NotoSansArabic-OFL.txt icons/LICENSE.txt)
set(CPACK_PROJECT_CONFIG_FILE ${RIVANTA_PACKAGING_DIR}/debian-depends.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${RIVANTA_PACKAGING_DIR}/debian-fonts.cmake)

# The manual page, the copyright file and the changelog, compressed as Debian wants them
# (gzip -9n: no name or time stamp inside).
set(RIVANTA_DOCS ${CMAKE_BINARY_DIR}/packaging)
set(RIVANTA_GZIP sh -c "mkdir -p \"$(dirname \"$2\")\" && gzip -9n -c \"$1\" > \"$2\"" gzip)
add_custom_command(
  OUTPUT ${RIVANTA_DOCS}/changelog.gz ${RIVANTA_DOCS}/rivanta.1.gz
  COMMAND ${RIVANTA_GZIP} ${RIVANTA_PACKAGING_DIR}/debian/changelog ${RIVANTA_DOCS}/changelog.gz
  COMMAND ${RIVANTA_GZIP} ${RIVANTA_PACKAGING_DIR}/debian/rivanta.1 ${RIVANTA_DOCS}/rivanta.1.gz
  DEPENDS ${RIVANTA_PACKAGING_DIR}/debian/changelog ${RIVANTA_PACKAGING_DIR}/debian/rivanta.1
  VERBATIM)
add_custom_target(rivanta_docs DEPENDS ${RIVANTA_DOCS}/changelog.gz ${RIVANTA_DOCS}/rivanta.1.gz)
add_dependencies(rivanta rivanta_docs)
install(FILES ${RIVANTA_DOCS}/rivanta.1.gz DESTINATION share/man/man1)
install(FILES ${RIVANTA_PACKAGING_DIR}/debian/copyright ${RIVANTA_DOCS}/changelog.gz DESTINATION share/doc/rivanta)
include(CPack)
