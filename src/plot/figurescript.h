// The figure for papers and slides: a gnuplot script of our own that draws
// an instance, or a solution over it, into PDF, SVG and PNG files.
#pragma once

#include "instance/cvrpinstance.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

enum class TFigureFormat { Pdf, Svg, Png };

// "pdf", "svg", "png": the files' extensions and the names users give.
std::string_view FigureFormatName(TFigureFormat format);
// The gnuplot terminal that draws the format.
std::string_view FigureTerminal(TFigureFormat format);

struct TFigureFile {
    TFigureFormat Format;
    std::string Path; // where gnuplot writes it
};

struct TFigure {
    std::string Title;                       // empty for none
    std::string Subtitle;                    // under the title; empty for none
    const TCvrpInstance* Instance = nullptr; // depot and customers
    // B of a family instance: the frame lies just outside the outermost
    // circle. Any other instance has its frame fitted to its points, no
    // circles, and its customers in one mark.
    int32_t Circles = 0;
    // Each route's customers in visiting order; none for the instance alone.
    std::vector<std::vector<int32_t>> Routes;
    std::vector<TFigureFile> Files;
    int32_t PngWidth = 1600, PngHeight = 1600;
    // The PDF's and the SVG's size as printed, in points (1/72 in). The PNG
    // is the same figure scaled to its pixels.
    double PrintWidth = 252, PrintHeight = 252;
};

// The routes' colours: Tableau 20, its ten strong colours first and then
// their light partners, so that routes drawn one after the other differ in
// hue; red and green are never next to each other. Taken round the depot
// by the angle of their first customer, the routes take them in turn, then
// all again with dashes.
inline constexpr std::array<const char*, 20> RoutePalette = {
    "#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd", "#d62728", "#17becf", "#8c564b",
    "#e377c2", "#bcbd22", "#7f7f7f", "#aec7e8", "#ffbb78", "#98df8a", "#c5b0d5",
    "#ff9896", "#9edae5", "#c49c94", "#f7b6d2", "#dbdb8d", "#c7c7c7"};

// The script, which ends gnuplot with exit status 10 + the format's number
// (pdf 0, svg 1, png 2) when gnuplot lacks the terminal of a file asked for.
std::string FigureScript(const TFigure& figure);

// Whether GnuplotQuoted can carry `text`: gnuplot ends a command at a line
// feed even inside quotes, and would run what follows it as commands.
bool GnuplotCanQuote(std::string_view text);

// `text` as a gnuplot string expression: between single quotes, where
// gnuplot knows no escapes, no command substitution and no macros, and each
// single quote of it apart as "'". Raises TUnsafePathError, placed at
// `text`, for a text that GnuplotCanQuote refuses.
std::string GnuplotQuoted(std::string_view text);

} // namespace geninst
