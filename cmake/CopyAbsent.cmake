# Copies the file FROM to TO unless TO is there already: the samples of the
# program folder are laid down once and never replace what a user has made
# of them. Runs as a script (cmake -DFROM=... -DTO=... -P) or included, by
# an install with SAY_KEPT set: it then names the files it kept.
if(EXISTS "${TO}" OR IS_SYMLINK "${TO}")
  if(SAY_KEPT)
    message(STATUS "Kept: ${TO} (a file of that name is there)")
  endif()
elseif(EXISTS "${FROM}")
  message(STATUS "Installing: ${TO}")
  get_filename_component(_copyabsent_folder "${TO}" DIRECTORY)
  file(MAKE_DIRECTORY "${_copyabsent_folder}")
  file(COPY_FILE "${FROM}" "${TO}")
endif()
