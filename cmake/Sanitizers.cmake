# AddressSanitizer and UndefinedBehaviorSanitizer for everything built here.
# No recovery: the first report ends the process with a failure. The library's
# own checks catch an index past a std::array or a string, which AddressSanitizer
# cannot see inside one object.
if(GENINST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
