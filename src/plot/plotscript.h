// The gnuplot script "genere.plt" of both plot commands.
#pragma once

#include <string>

namespace geninst {

enum class TPlotVariant { Instance, Solution };

// Creates tmpFolder + "genere.plt" (tmpFolder ends with "/") and writes the
// 29 lines of the variant, which name the tmp folder as `tmpFolderText`: its
// bytes in the code page that gnuplot reads file names in.
void WritePlotScript(TPlotVariant variant, const std::string& title, const std::string& tmpFolder,
                     const std::string& tmpFolderText);

// The same where the folder's bytes are what gnuplot reads.
inline void WritePlotScript(TPlotVariant variant, const std::string& title,
                            const std::string& tmpFolder) {
    WritePlotScript(variant, title, tmpFolder, tmpFolder);
}

} // namespace geninst
