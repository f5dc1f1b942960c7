// The gnuplot script "genere.plt" of both plot commands.
#pragma once

#include <string>

namespace geninst {

enum class TPlotVariant { Instance, Solution };

// Creates tmpFolder + "genere.plt" (tmpFolder ends with "/") and writes the
// 29 lines of the variant.
void WritePlotScript(TPlotVariant variant, const std::string& title, const std::string& tmpFolder);

} // namespace geninst
