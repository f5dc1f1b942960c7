# CLI11 for a cross build. CLI11 is headers only, so the build machine's
# copy serves any target; its headers are copied into the build tree, so
# that the target's compiler never sees the build machine's other headers.
set(_cli11_include "${CMAKE_BINARY_DIR}/cross-include")
file(COPY /usr/include/CLI DESTINATION "${_cli11_include}")
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_cli11_include}")
endif()
set(CLI11_FOUND TRUE)
