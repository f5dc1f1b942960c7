#include "plot/figurescript.h"

#include "textfiles/numbertext.h"

#include <algorithm>
#include <charconv>

namespace geninst {

namespace {

constexpr std::string_view Font = "DejaVu Sans";
constexpr double FrameMargin = 1.08; // the frame beyond the outermost circle

#ifdef _WIN32
// The Windows gnuplot is told that the texts are UTF-8.
constexpr std::string_view EncodingLine = "set encoding utf8\n";
#else
// Here the cairo and SVG terminals take UTF-8 as it is. "set encoding" would
// have gnuplot convert its degree sign into the locale's character set, and
// warn where that has none, as in the C locale.
constexpr std::string_view EncodingLine = "";
#endif

// With a point, whatever the locale: gnuplot reads its script so.
std::string Decimal(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string_view shown(text, static_cast<std::size_t>(result.ptr - text));
    while (shown.ends_with('0'))
        shown.remove_suffix(1);
    if (shown.ends_with('.')) shown.remove_suffix(1);
    return std::string(shown);
}

// Fonts and lines in proportion to each file's size, so that the figure
// looks alike in each.
std::string Terminal(const TFigure& figure, TFigureFormat format) {
    const std::string font = " font " + GnuplotQuoted(std::string(Font) + ",15");
    switch (format) {
    case TFigureFormat::Pdf:
        return "set terminal pdfcairo enhanced color size 5in,5in font " +
               GnuplotQuoted(std::string(Font) + ",11") + " linewidth 1\n";
    case TFigureFormat::Svg:
        return "set terminal svg enhanced size 720,720" + font + " linewidth 1.2\n";
    case TFigureFormat::Png: {
        const double scale = std::min(figure.PngWidth, figure.PngHeight) / 720.0;
        return "set terminal pngcairo enhanced color size " + std::to_string(figure.PngWidth) +
               "," + std::to_string(figure.PngHeight) + font + " fontscale " + Decimal(scale) +
               " linewidth " + Decimal(1.2 * scale) + "\n";
    }
    }
    return {};
}

// As the instance file holds them, with a point.
std::string PointText(const TInstancePoint& point) {
    const TRegionalSettings withPoint{};
    return RealText(TruncateTo4Decimals(point.X), withPoint) + " " +
           RealText(TruncateTo4Decimals(point.Y), withPoint);
}

std::string DataBlock(const std::string& name, const std::vector<const TInstancePoint*>& points) {
    std::string block = name + " << EOD\n";
    for (const TInstancePoint* point : points)
        block += PointText(*point) + "\n";
    return block + "EOD\n";
}

// The depot, the customers by quantity, and each route from the depot and
// back, the routes apart by two empty lines (gnuplot's "index").
std::string DataBlocks(const TFigure& figure) {
    const TPointTable& table = *figure.Table;
    std::vector<const TInstancePoint*> q10, q30;
    for (int32_t k = 1; k <= table.Count; ++k)
        (table.Points[k].Quantity == 30 ? q30 : q10).push_back(&table.Points[k]);
    std::string blocks =
        DataBlock("$Depot", {&table.Points[0]}) + DataBlock("$Q10", q10) + DataBlock("$Q30", q30);
    if (figure.Routes.empty()) return blocks;
    const std::string depot = PointText(table.Points[0]) + "\n";
    blocks += "$Routes << EOD\n";
    for (std::size_t r = 0; r < figure.Routes.size(); ++r) {
        blocks += (r > 0 ? "\n\n" : "") + depot;
        for (int32_t customer : figure.Routes[r])
            blocks += PointText(table.Points[customer]) + "\n";
        blocks += depot;
    }
    return blocks + "EOD\n";
}

// A square plot area with equal units, the frame a little outside the
// outermost circle, the circles faint behind everything.
std::string Layout(const TFigure& figure) {
    const int32_t circles = std::max(figure.Circles, 1);
    const std::string limit = Decimal(30.0 * circles * FrameMargin);
    std::string layout =
        "set size ratio -1\n"
        "set xrange [-" +
        limit + ":" + limit + "]\nset yrange [-" + limit + ":" + limit +
        "]\n"
        "set tics out nomirror\n"
        "set border 15 lw 1 lc rgb '#404040'\n"
        "set xlabel 'x'\nset ylabel 'y'\n"
        "set key outside bottom center horizontal reverse Left samplen 1 spacing 1.2 width 2\n";
    layout += "set title " + GnuplotQuoted(figure.Title);
    if (!figure.Subtitle.empty()) layout += " . \"\\n\" . " + GnuplotQuoted(figure.Subtitle);
    layout += " noenhanced\n";
    for (int32_t i = 1; i <= figure.Circles; ++i)
        layout += "set object " + std::to_string(i) + " circle at 0,0 size " +
                  std::to_string(30 * i) + " fs empty border lc rgb '#d4d4d4' lw 1 back\n";
    return layout;
}

std::string PlotCommand(const TFigure& figure) {
    const bool routes = !figure.Routes.empty();
    std::string plot = "plot ";
    if (routes) {
        std::string palette;
        for (const char* colour : RoutePalette) {
            if (!palette.empty()) palette += ' ';
            palette += colour;
        }
        const std::string colours = std::to_string(RoutePalette.size());
        plot += "for [i=1:";
        plot += std::to_string(figure.Routes.size());
        plot += "] $Routes index (i-1) using 1:2 with lines lw 2.2 lc rgb word('";
        plot += palette;
        plot += "', (i-1)%" + colours + "+1) dt 1+(i-1)/" + colours + "%5 notitle, \\\n     ";
    }
    // Over routes the marks are smaller and dark, so that the routes keep
    // the colours.
    const struct {
        const char *Data, *Style, *Colour, *Title;
    } marks[] = {
        {"$Q10", routes ? "pt 6 ps 1.1 lw 1.2" : "pt 6 ps 1.6 lw 1.2",
         routes ? "#202020" : "#1f77b4", "quantity 10"},
        {"$Q30", routes ? "pt 9 ps 1.2" : "pt 9 ps 1.8", routes ? "#202020" : "#d62728",
         "quantity 30"},
        {"$Depot", "pt 5 ps 2.6", "#000000", "depot"},
    };
    for (const auto& mark : marks) {
        if (mark.Data != marks[0].Data) plot += ", \\\n     ";
        plot += mark.Data;
        plot += " using 1:2 with points ";
        plot += mark.Style;
        plot += " lc rgb '";
        plot += mark.Colour;
        plot += "' title '";
        plot += mark.Title;
        plot += "'";
    }
    return plot + "\n";
}

} // namespace

std::string_view FigureFormatName(TFigureFormat format) {
    switch (format) {
    case TFigureFormat::Pdf:
        return "pdf";
    case TFigureFormat::Svg:
        return "svg";
    case TFigureFormat::Png:
        return "png";
    }
    return "";
}

std::string_view FigureTerminal(TFigureFormat format) {
    switch (format) {
    case TFigureFormat::Pdf:
        return "pdfcairo";
    case TFigureFormat::Svg:
        return "svg";
    case TFigureFormat::Png:
        return "pngcairo";
    }
    return "";
}

std::string GnuplotQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::string FigureScript(const TFigure& figure) {
    std::string script = "# A figure of Geninst, written anew by each figure command.\n"
                         "reset\n" +
                         std::string(EncodingLine);
    for (const TFigureFile& file : figure.Files)
        script += "if (!strstrt(' '.GPVAL_TERMINALS.' ', ' " +
                  std::string(FigureTerminal(file.Format)) + " ')) exit status " +
                  std::to_string(10 + static_cast<int>(file.Format)) + "\n";
    script += DataBlocks(figure) + Layout(figure);
    const std::string plot = PlotCommand(figure);
    for (const TFigureFile& file : figure.Files)
        script += Terminal(figure, file.Format) + "set output " + GnuplotQuoted(file.Path) + "\n" +
                  plot + "unset output\n";
    return script;
}

} // namespace geninst
