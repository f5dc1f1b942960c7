/*
 * Writes the gnuplot script that shows the plot in a window, then draws it again as EMF, PNG and
 * GIF, and pauses. Both variants share one list of lines and differ only in the title, the plot
 * style and the pictures' name.
 */
#include "plot/plotscript.h"

#include "textfiles/textfile.h"

#include <array>

namespace geninst {

namespace {

struct TVariantTexts {
    std::string_view PlotStyle;   // after the data file name of every plot
    std::string_view PictureName; // the three pictures, without their extension
};

// The empty style leaves gnuplot's default for data; "with lines" joins each point to the next,
// which makes routes of the solution's points.
constexpr TVariantTexts InstanceTexts{"", "courbe"};
constexpr TVariantTexts SolutionTexts{" with lines", "Solution"};

} // namespace

void WritePlotScript(TPlotVariant variant, const std::string& title, const std::string& tmpFolder,
                     const std::string& tmpFolderText) {
    const TVariantTexts& texts = variant == TPlotVariant::Instance ? InstanceTexts : SolutionTexts;
    const std::string style(texts.PlotStyle);
    // The quote stays open here: each use adds the extension and the closing quote, as in "courbe"
    // + ".emf\"".
    const std::string output = "set output \"" + tmpFolderText + std::string(texts.PictureName);
    // The data file is named without its folder, so gnuplot must run in the tmp folder.
    const std::string fixedRangePlot = "plot [-300:300] [-300:300]  ";

    const std::array<std::string, 29> lines{
        "# -------------------------",
        "# Date :  avril 2006",
        "# Auteur : genere automatiquement",
        "# -------------------------",
        "set tics out",
        "# affichage 1",
        "# -----------",
        "reset",
        "set key off",
        "set term windows",
        "set xlabel \"x\"",
        "set ylabel \"y\"",
        "# titre du sch\xE9ma", // the é as the single byte 0xE9: the script is 8-bit text
        "set title \"" + title + "\"",
        "show title",
        "plot \"" + tmpFolderText + "Data.dat\"" + style,
        "set terminal emf",
        output + ".emf\"",
        fixedRangePlot + "\"Data.dat\"" + style,
        "set terminal png small",
        output + ".png\"",
        fixedRangePlot + "\"Data.dat\"" + style,
        "set terminal gif small size 640,480 \\",
        "xffffff x000000 x404040 \\",
        "xff0000 xffa500 x66cdaa xcdb5cd \\",
        "xadd8e6 x0000ff xdda0dd x9500d3",
        output + ".gif\"",
        fixedRangePlot + "\"data.dat\"" + style,
        "pause -1 \"Press OK when ready\"",
    };

    // Closed before the return, as the callers start gnuplot on the script next.
    TTextFile script;
    script.OpenForWriting(tmpFolder + "genere.plt");
    for (const std::string& line : lines)
        script.WriteLine(line);
    script.Close();
}

} // namespace geninst
