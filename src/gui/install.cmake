# `cmake --install` lays out the program folder as the build does, and makes
# the program known to the desktop: an entry in its menu, and the icon.
#
#   cmake --install build/default --prefix ~/.local
#
# gives ~/.local/lib/geninst/ (geninst, geninst-cli, Data/, Solution/, tmp/,
# gnuplot/bin/) and ~/.local/share/applications/geninst.desktop. The program
# writes into its own folder, so its users need write access there.
set(GENINST_INSTALL_FOLDER "lib/geninst" CACHE STRING "The program folder, below the prefix")
set(folder "${GENINST_INSTALL_FOLDER}")

install(TARGETS geninst geninst-cli RUNTIME DESTINATION "${folder}")
if(TARGET wgnuplot)
  install(TARGETS wgnuplot RUNTIME DESTINATION "${folder}/gnuplot/bin")
else()
  install(DIRECTORY DESTINATION "${folder}/gnuplot/bin")
endif()
# The program creates no folders: all four are there, with the samples.
foreach(sub Data Solution)
  if(EXISTS "${PROJECT_SOURCE_DIR}/data/${sub}")
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/${sub}" DESTINATION "${folder}")
  else()
    install(DIRECTORY DESTINATION "${folder}/${sub}")
  endif()
endforeach()
install(DIRECTORY DESTINATION "${folder}/tmp")

# The entry names the program by its path under the prefix of the install,
# which `--prefix` may change after configuring: it is written then.
install(CODE "
  set(GENINST_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${folder}/geninst\")
  cmake_path(NORMAL_PATH GENINST_INSTALLED_PROGRAM)
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/geninst.desktop.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/geninst.desktop\" @ONLY)
")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/geninst.desktop" DESTINATION share/applications)
install(FILES resources/geninst.png DESTINATION share/icons/hicolor/256x256/apps)
