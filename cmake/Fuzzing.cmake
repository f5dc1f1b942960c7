# libFuzzer needs clang. Everything is built with libFuzzer's coverage and the
# sanitizers, without recovery; the fuzz targets alone link libFuzzer's main.
if(GENINST_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GENINST_BUILD_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  # A text file buffer of a few bytes: inputs of a few kilobytes then cross
  # many buffer fills, with line ends and Ctrl-Z split between two of them.
  add_compile_definitions(_GLIBCXX_ASSERTIONS GENINST_TEXT_BUFFER_SIZE=16)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
