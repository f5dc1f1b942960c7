# Warnings for the project's own targets. No -ffast-math or anything like
# it: the instance files depend on every operation rounding as IEEE 754 says,
# and contraction into fused multiply-adds would change the last bit.
function(geninst_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -ffp-contract=off)
endfunction()
