// What the front ends make of the plot script's GIF terminal (lines 23 to
// 26) for gnuplot 5, on every system.
#pragma once

#include <string>

namespace geninst::testing {

inline const std::string Gif5 = "set terminal gif small size 640,480 background \"#ffffff\"\n"
                                "set border lc rgb \"#000000\"\n"
                                "set linetype 1 lc rgb \"#ff0000\"\n"
                                "set linetype 2 lc rgb \"#ffa500\"\n"
                                "set linetype 3 lc rgb \"#66cdaa\"\n"
                                "set linetype 4 lc rgb \"#cdb5cd\"\n"
                                "set linetype 5 lc rgb \"#add8e6\"\n"
                                "set linetype 6 lc rgb \"#0000ff\"\n"
                                "set linetype 7 lc rgb \"#dda0dd\"\n"
                                "set linetype 8 lc rgb \"#9500d3\"\n";

} // namespace geninst::testing
