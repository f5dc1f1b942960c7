# `cmake --install` lays out the program folder as the build does, puts the
# programs on PATH and their manual pages where man finds them, and makes the
# window known to the desktop: an entry in its menu, and the icon.
#
#   cmake --install build/default --prefix ~/.local
#
# gives ~/.local/lib/geninst/ (geninst, geninst-cli, Data/, Solution/, tmp/,
# gnuplot/bin/wgnuplot), the links ~/.local/bin/geninst and
# ~/.local/bin/geninst-cli, ~/.local/share/man/man1/geninst*.1.gz,
# ~/.local/share/applications/geninst.desktop and the icon. Installing again
# replaces the programs and keeps the data files: a sample is laid down only
# where no file of its name is.
set(GENINST_INSTALL_FOLDER "lib/geninst" CACHE STRING "The program folder, below the prefix")
set(folder "${GENINST_INSTALL_FOLDER}")
set(root "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(programs geninst-cli)
if(TARGET geninst)
  list(PREPEND programs geninst)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION "${folder}")
if(TARGET wgnuplot)
  install(TARGETS wgnuplot RUNTIME DESTINATION "${folder}/gnuplot/bin")
else()
  install(DIRECTORY DESTINATION "${folder}/gnuplot/bin")
endif()
# The program creates no folders: all four are there, with the samples.
foreach(sub Data Solution tmp)
  install(DIRECTORY DESTINATION "${folder}/${sub}")
endforeach()
foreach(sample IN LISTS GENINST_SAMPLES)
  install(CODE "
    set(FROM \"${PROJECT_SOURCE_DIR}/data/${sample}\")
    set(TO \"${root}/${folder}/${sample}\")
    set(SAY_KEPT ON)
    include(\"${PROJECT_SOURCE_DIR}/cmake/CopyAbsent.cmake\")")
endforeach()

# On PATH: relative links, so the tree may move as a whole (a package's root,
# DESTDIR). The program folder is the one of the program a link resolves to.
file(RELATIVE_PATH to_folder "/prefix/bin" "/prefix/${folder}")
foreach(program IN LISTS programs)
  install(CODE "
    message(STATUS \"Installing: ${root}/bin/${program}\")
    file(MAKE_DIRECTORY \"${root}/bin\")
    file(CREATE_LINK \"${to_folder}/${program}\" \"${root}/bin/${program}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/bin/${program}\")")
endforeach()

# Manual pages, written in scdoc beside their programs and compressed as
# Debian keeps them.
find_program(GENINST_SCDOC scdoc)
if(GENINST_SCDOC)
  set(pages)
  foreach(program IN LISTS programs)
    set(source "${PROJECT_SOURCE_DIR}/src/cli/geninst-cli.1.scd")
    if(program STREQUAL "geninst")
      set(source "${PROJECT_SOURCE_DIR}/src/gui/geninst.1.scd")
    endif()
    set(page "${PROJECT_BINARY_DIR}/man/${program}.1")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/man"
      COMMAND sh -c "\"$0\" < \"$1\" > \"$2\" && gzip -9n -c \"$2\" > \"$2.gz\"" "${GENINST_SCDOC}"
              "${source}" "${page}"
      DEPENDS "${source}"
      COMMENT "Writing the manual page ${program}(1)"
      VERBATIM)
    list(APPEND pages "${page}.gz")
  endforeach()
  add_custom_target(geninst_manpages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION share/man/man1)
else()
  message(WARNING "scdoc not found: no manual pages (scripts/setup installs it)")
endif()

# The copyright, the changelog, the README and the troubleshooting page,
# where Debian keeps them: compressed, as Debian does past a few kilobytes.
set(docs)
foreach(doc packaging/changelog README.md docs/troubleshooting.md)
  cmake_path(GET doc FILENAME name)
  set(compressed "${PROJECT_BINARY_DIR}/doc/${name}.gz")
  add_custom_command(
    OUTPUT "${compressed}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/doc"
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" "${PROJECT_SOURCE_DIR}/${doc}" "${compressed}"
    DEPENDS "${PROJECT_SOURCE_DIR}/${doc}"
    VERBATIM)
  list(APPEND docs "${compressed}")
endforeach()
add_custom_target(geninst_docs ALL DEPENDS ${docs})
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" ${docs} DESTINATION share/doc/geninst)

if(TARGET geninst)
  # The entry names the program by its path under the prefix of the install,
  # which `--prefix` may change after configuring: it is written then.
  install(CODE "
    set(GENINST_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${folder}/geninst\")
    cmake_path(NORMAL_PATH GENINST_INSTALLED_PROGRAM)
    configure_file(\"${PROJECT_SOURCE_DIR}/src/gui/geninst.desktop.in\"
                   \"${PROJECT_BINARY_DIR}/geninst.desktop\" @ONLY)
  ")
  install(FILES "${PROJECT_BINARY_DIR}/geninst.desktop" DESTINATION share/applications)
  install(FILES "${PROJECT_SOURCE_DIR}/src/gui/resources/geninst.png"
          DESTINATION share/icons/hicolor/256x256/apps)
endif()
