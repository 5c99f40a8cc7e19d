# Run by cpack on the staged tree of the Debian package (CPACK_PRE_BUILD_SCRIPTS): each font that
# a Debian font package ships becomes a relative link to that package's file, which the package
# depends on, instead of a second copy; the licence texts beside the assets go, as the
# package's copyright file carries them.
set(rivanta_assets "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/rivanta/assets")
if(NOT IS_DIRECTORY "${rivanta_assets}")
  message(FATAL_ERROR "no assets staged at ${rivanta_assets}")
endif()
foreach(link IN LISTS CPACK_RIVANTA_FONT_LINKS)
  string(REPLACE "|" ";" link "${link}")
  list(GET link 0 asset)
  list(GET link 2 target)
  get_filename_component(folder "${CPACK_PACKAGING_INSTALL_PREFIX}/share/rivanta/assets/${asset}" DIRECTORY)
  file(RELATIVE_PATH relative "${folder}" "${target}")
  file(REMOVE "${rivanta_assets}/${asset}")
  file(CREATE_LINK "${relative}" "${rivanta_assets}/${asset}" SYMBOLIC)
endforeach()
foreach(asset IN LISTS CPACK_RIVANTA_DROPPED_ASSETS)
  file(REMOVE "${rivanta_assets}/${asset}")
endforeach()
