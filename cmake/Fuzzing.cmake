# libFuzzer needs clang. Everything is built with libFuzzer's coverage and the
# sanitizers, without recovery; the fuzz targets alone link libFuzzer's main.
if(GENINST_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GENINST_BUILD_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  # Neither the vptr check, whose cache of types seen is keyed by addresses,
  # nor the stack depth as coverage, which moves with the alignment of the
  # stack: both change with where the program is loaded, and so would CI's
  # fixed runs of the targets (fuzz/run-smoke).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr
                      -fno-sanitize-coverage=stack-depth -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  # A text file buffer of a few bytes: inputs of a few kilobytes then cross
  # many buffer fills, with line ends and Ctrl-Z split between two of them.
  add_compile_definitions(_GLIBCXX_ASSERTIONS GENINST_TEXT_BUFFER_SIZE=16)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
endif()
