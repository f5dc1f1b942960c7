# Warnings for the project's own targets. No -ffast-math or anything like
# it: the instance files depend on every operation rounding as IEEE 754 says,
# and contraction into fused multiply-adds would change the last bit.
#
# GENINST_WERROR makes every warning an error. The presets that the tests
# build turn it on; a user's build (scripts/run, the package) leaves it off,
# so that a newer compiler's new warning does not stop it.
option(GENINST_WERROR "Treat the compiler's warnings as errors" OFF)

function(geninst_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -ffp-contract=off)
  if(GENINST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
