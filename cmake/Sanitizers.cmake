# AddressSanitizer and UndefinedBehaviorSanitizer for everything built here.
# No recovery: the first report ends the process with a failure.
if(GENINST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
