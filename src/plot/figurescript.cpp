#include "plot/figurescript.h"

#include "base/failures.h"
#include "textfiles/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace geninst {

namespace {

constexpr std::string_view Font = "DejaVu Sans";
constexpr double FrameMargin = 1.08; // the frame beyond the outermost circle

constexpr const char* FrameColour = "#404040";
constexpr double RouteWidth = 1;    // points: no thinner, or a printed column loses it
constexpr double ColumnWidth = 252; // 3.5 in

// The figure's sizes as printed, in points (1/72 in): those of a figure a
// column wide or more. A smaller one is that figure made smaller, all but its
// routes' lines. Every format draws them in the same proportion to its
// frame; the PNG scales them to its pixels.
struct TSizes {
    double Text, Line; // a letter's size, and a line of text
    double Circle, Border, Tic;
    double Marks;                     // times the marks' own sizes
    double KeyMark, KeyGap, KeyApart; // a key's mark, to its text, to the next entry
};

TSizes SizesOf(const TFigure& figure) {
    const double shrink =
        std::min(1.0, std::min(figure.PrintWidth, figure.PrintHeight) / ColumnWidth);
    const double text = 8 * shrink;
    return {text,   1.25 * text, 0.5 * shrink, 0.6 * shrink, 3 * shrink,
            shrink, 1.2 * text,  0.4 * text,   1.5 * text};
}

// A route's line: a colour of the palette and a dash pattern, 0 the solid
// line and 1 to 4 those of DashPatterns.
struct TRouteStyle {
    std::size_t Colour = 0;
    std::size_t Dash = 0;
};
constexpr std::size_t RouteDashes = 5;

// Taken round the depot by the angle of their first customer, the routes
// take the palette's colours in turn, all in one dash pattern, then all
// again in the next: routes side by side never share a colour (the last and
// the first of the round included), and no two of the first
// 20 * RouteDashes share both colour and pattern.
std::vector<TRouteStyle> RouteStyles(const TCvrpInstance& instance,
                                     const std::vector<std::vector<int32_t>>& routes) {
    // Round the depot from the x axis; a route without customers first.
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        double angle = -1;
        if (!routes[r].empty()) {
            angle = instance.Bearing(routes[r].front());
            if (angle < 0) angle += 2 * std::numbers::pi;
        }
        order.emplace_back(angle, r);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TRouteStyle> styles(routes.size());
    const std::size_t colours = RoutePalette.size();
    for (std::size_t place = 0; place < order.size(); ++place)
        styles[order[place].second] = {place % colours, place / colours % RouteDashes};
    // A last route that begins a round would take the colour of the first
    // one, its neighbour round the depot. It takes one that no route near
    // either end has (routes that start at one angle are all neighbours), and
    // that its round has not used.
    const std::size_t count = order.size();
    if (count > 2 && (count - 1) % colours == 0) {
        constexpr std::size_t near = 4;
        std::vector<bool> taken(colours);
        for (std::size_t place = 0; place < near; ++place) {
            taken[styles[order[place].second].Colour] = true;
            taken[styles[order[count - 2 - place].second].Colour] = true;
        }
        styles[order.back().second].Colour =
            static_cast<std::size_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());
    }
    return styles;
}

// The dash patterns after the solid line, in line widths: long dashes and
// dots that a printed column still shows, unlike gnuplot's own short ones.
constexpr std::array<std::array<double, 6>, RouteDashes - 1> DashPatterns = {{
    {6, 3},
    {9, 2.5, 2, 2.5},
    {14, 4},
    {9, 2.5, 2, 2.5, 2, 2.5},
}};

#ifdef _WIN32
// The Windows gnuplot is told that the texts are UTF-8.
constexpr std::string_view EncodingLine = "set encoding utf8\n";
#else
// Here the cairo and SVG terminals take UTF-8 as it is. "set encoding" would
// have gnuplot convert its degree sign into the locale's character set, and
// warn where that has none, as in the C locale.
constexpr std::string_view EncodingLine;
#endif

// What a terminal makes of the sizes it is given, as gnuplot 5.4 draws
// them: the radius of point size 1, and the unit of dt (...) in line
// widths. The terminal lines below make line width 1 one point in each.
struct TTerminalUnits {
    double PointRadius; // points
    double DashUnit;    // line widths
};

TTerminalUnits UnitsOf(TFigureFormat format, const TSizes& sizes) {
    // The cairo terminals draw point size 1 with a radius of 3 (points, or
    // pixels times pointscale); the SVG terminal with 3/8 of its font's
    // size. A dash unit is a quarter of the line's width in the PNG, a
    // tenth more in the PDF, half of it in the SVG.
    switch (format) {
    case TFigureFormat::Pdf:
        return {3, 0.275};
    case TFigureFormat::Svg:
        return {0.375 * sizes.Text, 0.5};
    case TFigureFormat::Png:
        break;
    }
    return {3, 0.25};
}

// With a point, whatever the locale: gnuplot reads its script so.
std::string Decimal(double value, int digits = 3) {
    char text[48];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    std::string_view shown(text, static_cast<std::size_t>(result.ptr - text));
    while (shown.ends_with('0'))
        shown.remove_suffix(1);
    if (shown.ends_with('.')) shown.remove_suffix(1);
    if (shown == "-0") return "0";
    return std::string(shown);
}

// The width of a text in DejaVu Sans at `size`, from the advances of the
// letters that the numbers and the key use; other letters count as an
// average one. Only the layout's room depends on it, never a position that
// a terminal measures itself.
double TextWidth(std::string_view text, double size) {
    double ems = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ems += 0.636;
            continue;
        }
        switch (c) {
        case '-':
            ems += 0.361;
            break;
        case ' ':
            ems += 0.318;
            break;
        case 'i':
            ems += 0.278;
            break;
        case 't':
            ems += 0.392;
            break;
        default:
            ems += 0.63;
            break;
        }
    }
    return ems * size;
}

// The PNG's pixels for a printed point: the printed figure fitted into it.
double PngScale(const TFigure& figure) {
    return std::min(figure.PngWidth / figure.PrintWidth, figure.PngHeight / figure.PrintHeight);
}

// Each terminal set so that line width 1 is one printed point and the text
// of its size. The cairo terminals take a font's size at 4/3 of it
// times their fontscale; the SVG terminal takes it in its own units, 1/96
// in, which are those of its size too.
std::string Terminal(const TFigure& figure, TFigureFormat format, const TSizes& sizes) {
    switch (format) {
    case TFigureFormat::Pdf:
        return "set terminal pdfcairo enhanced color size " + Decimal(figure.PrintWidth / 72) +
               "in," + Decimal(figure.PrintHeight / 72) + "in font " +
               GnuplotQuoted(std::string(Font) + "," + Decimal(sizes.Text)) +
               " fontscale 0.75 linewidth 2\n";
    case TFigureFormat::Svg:
        return "set terminal svg enhanced size " +
               std::to_string(std::lround(figure.PrintWidth * 4 / 3)) + "," +
               std::to_string(std::lround(figure.PrintHeight * 4 / 3)) + " font " +
               GnuplotQuoted(std::string(Font) + "," + Decimal(sizes.Text * 4 / 3)) +
               " linewidth " + Decimal(4.0 / 3) + "\n";
    case TFigureFormat::Png: {
        const double scale = PngScale(figure);
        return "set terminal pngcairo enhanced color size " + std::to_string(figure.PngWidth) +
               "," + std::to_string(figure.PngHeight) + " font " +
               GnuplotQuoted(std::string(Font) + "," + Decimal(sizes.Text)) + " fontscale " +
               Decimal(0.75 * scale) + " linewidth " + Decimal(scale) + " pointscale " +
               Decimal(scale) + "\n";
    }
    }
    return {};
}

bool IsFamilys(const TFigure& figure) {
    return figure.Instance->Family.has_value();
}

// As the instance file holds them, with a point.
std::string PointText(const TCvrpNode& node) {
    const TRegionalSettings withPoint{};
    return RealText(node.X, withPoint) + " " + RealText(node.Y, withPoint);
}

std::string DataBlock(const std::string& name, const std::vector<const TCvrpNode*>& nodes) {
    std::string block = name + " << EOD\n";
    for (const TCvrpNode* node : nodes)
        block += PointText(*node) + "\n";
    return block + "EOD\n";
}

// The depot, the customers (the family's by quantity), and each route from
// the depot and back, the routes apart by two empty lines (gnuplot's
// "index").
std::string DataBlocks(const TFigure& figure) {
    const std::vector<TCvrpNode>& nodes = figure.Instance->Nodes;
    std::string blocks = DataBlock("$Depot", {&nodes[0]});
    if (IsFamilys(figure)) {
        std::vector<const TCvrpNode*> q10, q30;
        for (std::size_t k = 1; k < nodes.size(); ++k)
            (nodes[k].Demand == 30 ? q30 : q10).push_back(&nodes[k]);
        blocks += DataBlock("$Q10", q10) + DataBlock("$Q30", q30);
    } else {
        std::vector<const TCvrpNode*> customers;
        for (std::size_t k = 1; k < nodes.size(); ++k)
            customers.push_back(&nodes[k]);
        blocks += DataBlock("$Customers", customers);
    }
    if (figure.Routes.empty()) return blocks;
    const std::string depot = PointText(nodes[0]) + "\n";
    blocks += "$Routes << EOD\n";
    for (std::size_t r = 0; r < figure.Routes.size(); ++r) {
        blocks += (r > 0 ? "\n\n" : "") + depot;
        for (int32_t customer : figure.Routes[r])
            blocks += PointText(nodes[static_cast<std::size_t>(customer)]) + "\n";
        blocks += depot;
    }
    return blocks + "EOD\n";
}

// A mark: the customers of one quantity, or the depot, in the plot and in
// the key.
struct TMark {
    const char *Data, *Type, *Colour, *Title;
    double Size; // half its height: a circle's radius, a square's or a diamond's half
    // The SVG terminal's shape against the cairo terminals' of the same size:
    // its diamond is a square turned, larger by the square root of 2.
    double SvgShape;
};

// Over routes the marks are smaller and dark, so that the routes keep the
// colours. Circles, squares and diamonds, which all the terminals draw
// alike; their triangles differ in shape.
std::vector<TMark> MarksOf(const TFigure& figure, const TSizes& sizes) {
    const bool routes = !figure.Routes.empty();
    const double diamond = std::numbers::sqrt2, size = sizes.Marks;
    const TMark depot{"$Depot", "5", "#000000", "depot", 2.6 * size, 1};
    if (!IsFamilys(figure))
        return {{"$Customers", "7", routes ? "#202020" : "#1f77b4", "customer",
                 (routes ? 1.2 : 1.6) * size, 1},
                depot};
    return {
        {"$Q10", "6", routes ? "#202020" : "#1f77b4", "quantity 10", (routes ? 1.2 : 1.6) * size,
         1},
        {"$Q30", "13", routes ? "#202020" : "#d62728", "quantity 30", (routes ? 1.5 : 2) * size,
         diamond},
        depot,
    };
}

// How a mark is drawn. The SVG terminal outlines every mark at a quarter of
// its size, whatever its lw; the cairo terminals are given the same outline.
std::string MarkStyle(const TMark& mark, TFigureFormat format, const TSizes& sizes) {
    const TTerminalUnits units = UnitsOf(format, sizes);
    const double shape = format == TFigureFormat::Svg ? mark.SvgShape : 1;
    return "pt " + std::string(mark.Type) + " ps " +
           Decimal(mark.Size / shape / units.PointRadius) + " lw " +
           Decimal(mark.Size / mark.SvgShape / 4) + " lc rgb '" + mark.Colour + "'";
}

// The figure's places in points from the canvas' lower left corner: the
// plot's square, and the texts around it. gnuplot's own layout goes by its
// terminals' guesses of a letter's size, which differ between them; this one
// is the same in each.
// The square that the axes span, and where the tics lie within it: the
// family's outermost circle, or any other instance's points.
struct TFrame {
    double CentreX = 0, CentreY = 0;
    double Limit = 0;                                // half the square's side
    double XLow = 0, XHigh = 0, YLow = 0, YHigh = 0; // the tics' ranges
    int64_t Lowest = 0, Highest = 0;                 // the tic texts that are widest at either end
};

TFrame FrameOf(const TFigure& figure) {
    TFrame frame;
    if (IsFamilys(figure)) {
        const int64_t outer = 30 * int64_t(std::max(figure.Circles, 1));
        frame.Limit = 30.0 * std::max(figure.Circles, 1) * FrameMargin;
        frame.XLow = frame.YLow = static_cast<double>(-outer);
        frame.XHigh = frame.YHigh = static_cast<double>(outer);
        frame.Lowest = -outer;
        frame.Highest = outer;
        return frame;
    }
    const std::vector<TCvrpNode>& nodes = figure.Instance->Nodes;
    frame.XLow = frame.XHigh = nodes[0].X;
    frame.YLow = frame.YHigh = nodes[0].Y;
    for (const TCvrpNode& node : nodes) {
        frame.XLow = std::min(frame.XLow, node.X);
        frame.XHigh = std::max(frame.XHigh, node.X);
        frame.YLow = std::min(frame.YLow, node.Y);
        frame.YHigh = std::max(frame.YHigh, node.Y);
    }
    frame.CentreX = (frame.XLow + frame.XHigh) / 2;
    frame.CentreY = (frame.YLow + frame.YHigh) / 2;
    // Square, equal axes: the longer side of the points, a little beyond.
    const double side = std::max(frame.XHigh - frame.XLow, frame.YHigh - frame.YLow);
    frame.Limit = (side > 0 ? side / 2 : 1) * FrameMargin;
    // The tics along the whole frame, which the points may not fill.
    frame.XLow = frame.CentreX - frame.Limit;
    frame.XHigh = frame.CentreX + frame.Limit;
    frame.YLow = frame.CentreY - frame.Limit;
    frame.YHigh = frame.CentreY + frame.Limit;
    frame.Lowest = static_cast<int64_t>(std::floor(std::min(frame.XLow, frame.YLow)));
    frame.Highest = static_cast<int64_t>(std::ceil(std::max(frame.XHigh, frame.YHigh)));
    return frame;
}

struct TLayout {
    double Width = 0, Height = 0; // the canvas
    double Left = 0, Bottom = 0, Side = 0;
    TFrame Frame;
    int64_t Step = 0;               // between two tics
    std::vector<double> TitleLines; // the title's and the subtitle's middles
    double XLabel = 0, YLabel = 0;  // the middles of the axes' names
    struct TKeyEntry {
        double X, Y; // the mark's middle; the text begins beside it
    };
    std::vector<TKeyEntry> Key;
};

std::string TicText(int64_t value) {
    return std::to_string(value);
}

// The tics' values from `low` to `high`: within the outermost circle, or
// the points' extent along an axis.
std::vector<int64_t> Tics(const TLayout& layout, double low, double high) {
    std::vector<int64_t> tics;
    const auto step = static_cast<double>(layout.Step);
    for (auto value = static_cast<int64_t>(std::ceil(low / step)) * layout.Step;
         static_cast<double>(value) <= high; value += layout.Step)
        tics.push_back(value);
    return tics;
}

TLayout LayoutOf(const TFigure& figure, const TSizes& sizes, double width, double height) {
    const double text = sizes.Text, line = sizes.Line;
    TLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.Frame = FrameOf(figure);
    const TFrame& frame = layout.Frame;
    const int titleLines = !figure.Title.empty() + !figure.Subtitle.empty();
    const double pad = 0.5 * text;
    const double ticLabel = sizes.Tic + 0.3 * text; // from the frame to a tic's text
    // The widest tic text has as many digits as the outermost circle.
    const double yTicWidth = TextWidth(TicText(frame.Lowest), text);

    // The key in one row when it fits, else one entry a row.
    const auto marks = MarksOf(figure, sizes);
    std::vector<double> entryWidths(marks.size());
    double row = 2 * sizes.KeyApart;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        entryWidths[i] = sizes.KeyMark + sizes.KeyGap + TextWidth(marks[i].Title, text);
        row += entryWidths[i];
    }
    const bool oneRow = row <= width - 2 * pad;
    const double keyHeight = (oneRow ? 1 : static_cast<double>(marks.size())) * line;

    const double left = pad + line + 0.3 * text + yTicWidth + ticLabel;
    const double right = pad + TextWidth(TicText(frame.Highest), text) / 2;
    const double top = titleLines > 0 ? pad + titleLines * line + 0.5 * text : pad + line / 2;
    const double bottom = pad + keyHeight + 0.4 * text + 2 * line + ticLabel;
    layout.Side = std::max(std::min(width - left - right, height - top - bottom), text);
    // The whole figure in the middle of the canvas.
    layout.Left = left + (width - left - right - layout.Side) / 2;
    layout.Bottom = bottom + (height - top - bottom - layout.Side) / 2;

    // The least step of 1, 2 or 5 times a power of ten whose tics leave room
    // between their texts.
    const double perUnit = layout.Side / (2 * frame.Limit);
    const double room = std::max(
        std::max(TextWidth(TicText(frame.Lowest), text), TextWidth(TicText(frame.Highest), text)) +
            1.2 * text,
        2.2 * text);
    const auto apart = [&](int64_t step) { return static_cast<double>(step) * perUnit >= room; };
    layout.Step = 1;
    for (int64_t power = 1; !apart(layout.Step) && power < 1'000'000'000; power *= 10)
        for (int64_t factor : {1, 2, 5})
            if (!apart(layout.Step)) layout.Step = factor * power;

    const double plotTop = layout.Bottom + layout.Side;
    for (int i = 0; i < titleLines; ++i)
        layout.TitleLines.push_back(plotTop + 0.5 * text + (titleLines - i - 0.5) * line);
    const double xTicMiddle = layout.Bottom - ticLabel - line / 2;
    layout.XLabel = xTicMiddle - line;
    layout.YLabel = layout.Left - ticLabel - yTicWidth - 0.3 * text - line / 2;
    const double keyTop = layout.XLabel - line / 2 - 0.4 * text;
    const double middle = layout.Left + layout.Side / 2;
    layout.Key.resize(marks.size());
    if (oneRow) {
        double x = middle - row / 2;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            layout.Key[i] = {x + sizes.KeyMark / 2, keyTop - line / 2};
            x += entryWidths[i] + sizes.KeyApart;
        }
    } else {
        const double widest = *std::max_element(entryWidths.begin(), entryWidths.end());
        for (std::size_t i = 0; i < marks.size(); ++i)
            layout.Key[i] = {middle - widest / 2 + sizes.KeyMark / 2,
                             keyTop - (static_cast<double>(i) + 0.5) * line};
    }
    return layout;
}

// The ranges, and nothing of gnuplot's own layout: no tics, key or title.
std::string Axes(const TFigure& figure) {
    const std::string unset = "unset xtics\nunset ytics\nunset key\nunset title\n";
    const TFrame frame = FrameOf(figure);
    if (!IsFamilys(figure)) {
        const auto range = [&](double centre) {
            return "[" + Decimal(centre - frame.Limit, 6) + ":" + Decimal(centre + frame.Limit, 6) +
                   "]";
        };
        return "set xrange " + range(frame.CentreX) + "\nset yrange " + range(frame.CentreY) +
               "\n" + unset;
    }
    const std::string limit = Decimal(frame.Limit);
    return "set xrange [-" + limit + ":" + limit + "]\nset yrange [-" + limit + ":" + limit +
           "]\n" + unset;
}

// The frame, the tics, the texts and the key's marks at their places, in
// screen coordinates of the terminal's canvas; the circles faint behind.
std::string Decorations(const TFigure& figure, const TSizes& sizes, const TLayout& layout,
                        TFigureFormat format) {
    const double text = sizes.Text, line = sizes.Line;
    const auto x = [&](double points) { return Decimal(points / layout.Width, 5); };
    const auto y = [&](double points) { return Decimal(points / layout.Height, 5); };
    const auto at = [&](double px, double py) { return " at screen " + x(px) + "," + y(py); };
    std::string script = "unset label\nunset arrow\n";
    script += "set lmargin at screen " + x(layout.Left) + "\nset rmargin at screen " +
              x(layout.Left + layout.Side) + "\nset bmargin at screen " + y(layout.Bottom) +
              "\nset tmargin at screen " + y(layout.Bottom + layout.Side) + "\n";
    script += "set border 15 lw " + Decimal(sizes.Border) + " lc rgb '" + FrameColour + "'\n";
    int label = 0, arrow = 0;
    const auto addLabel = [&](const std::string& body) {
        script += "set label " + std::to_string(++label) + " " + body + "\n";
    };
    std::vector<std::string> titles;
    if (!figure.Title.empty()) titles.push_back(GnuplotQuoted(figure.Title));
    if (!figure.Subtitle.empty()) titles.push_back(GnuplotQuoted(figure.Subtitle));
    const double middle = layout.Left + layout.Side / 2;
    for (std::size_t i = 0; i < titles.size(); ++i)
        addLabel(titles[i] + at(middle, layout.TitleLines[i]) + " center noenhanced");
    const TFrame& frame = layout.Frame;
    const double perUnit = layout.Side / (2 * frame.Limit);
    const std::string tic = " nohead lw " + Decimal(sizes.Border) + " lc rgb '" + FrameColour + "'";
    const auto along = [&](int64_t value) {
        return layout.Left + (static_cast<double>(value) - (frame.CentreX - frame.Limit)) * perUnit;
    };
    const auto up = [&](int64_t value) {
        return layout.Bottom +
               (static_cast<double>(value) - (frame.CentreY - frame.Limit)) * perUnit;
    };
    const auto xArrow = [&](int64_t value) {
        script += "set arrow " + std::to_string(++arrow) + " from screen " + x(along(value)) + "," +
                  y(layout.Bottom) + " to screen " + x(along(value)) + "," +
                  y(layout.Bottom - sizes.Tic) + tic + "\n";
    };
    const auto yArrow = [&](int64_t value) {
        script += "set arrow " + std::to_string(++arrow) + " from screen " + x(layout.Left) + "," +
                  y(up(value)) + " to screen " + x(layout.Left - sizes.Tic) + "," + y(up(value)) +
                  tic + "\n";
    };
    const auto xLabel = [&](int64_t value) {
        addLabel("'" + TicText(value) + "'" +
                 at(along(value), layout.Bottom - sizes.Tic - 0.3 * text - line / 2) + " center");
    };
    const auto yLabel = [&](int64_t value) {
        addLabel("'" + TicText(value) + "'" + at(layout.Left - sizes.Tic - 0.3 * text, up(value)) +
                 " right");
    };
    const std::vector<int64_t> xTics = Tics(layout, frame.XLow, frame.XHigh);
    const std::vector<int64_t> yTics = Tics(layout, frame.YLow, frame.YHigh);
    if (IsFamilys(figure)) {
        // The two axes' tics are the same: each value's in turn.
        for (int64_t value : xTics) {
            xArrow(value);
            yArrow(value);
            xLabel(value);
            yLabel(value);
        }
    } else {
        for (int64_t value : xTics) {
            xArrow(value);
            xLabel(value);
        }
        for (int64_t value : yTics) {
            yArrow(value);
            yLabel(value);
        }
    }
    addLabel("'x'" + at(middle, layout.XLabel) + " center");
    addLabel("'y'" + at(layout.YLabel, layout.Bottom + layout.Side / 2) + " center rotate by 90");
    const auto marks = MarksOf(figure, sizes);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const TLayout::TKeyEntry& entry = layout.Key[i];
        addLabel("''" + at(entry.X, entry.Y) + " point " + MarkStyle(marks[i], format, sizes));
        addLabel("'" + std::string(marks[i].Title) + "'" +
                 at(entry.X + sizes.KeyMark / 2 + sizes.KeyGap, entry.Y) + " left");
    }
    // In the fill's colour: the SVG terminal draws a circle's own border
    // only for the first, and the others in white.
    for (int32_t i = 1; i <= figure.Circles; ++i)
        script += "set object " + std::to_string(i) + " circle at 0,0 size " +
                  std::to_string(30 * i) + " fc rgb '#d9d9d9' fs empty lw " +
                  Decimal(sizes.Circle) + " back\n";
    return script;
}

// dt (...) of a pattern, in the terminal's dash units.
std::string DashType(std::size_t dash, const TTerminalUnits& units) {
    if (dash == 0) return "1";
    std::string type = "(";
    for (double length : DashPatterns[(dash - 1) % DashPatterns.size()]) {
        if (length == 0) break;
        if (type.size() > 1) type += ',';
        type += Decimal(length / units.DashUnit);
    }
    return type + ")";
}

std::string PlotCommand(const TFigure& figure, TFigureFormat format, const TSizes& sizes) {
    const TTerminalUnits units = UnitsOf(format, sizes);
    std::vector<std::string> plots;
    const std::vector<TRouteStyle> styles = RouteStyles(*figure.Instance, figure.Routes);
    for (std::size_t r = 0; r < figure.Routes.size(); ++r)
        plots.push_back("$Routes index " + std::to_string(r) + " using 1:2 with lines lw " +
                        Decimal(RouteWidth) + " lc rgb '" + RoutePalette[styles[r].Colour] +
                        "' dt " + DashType(styles[r].Dash, units) + " notitle");
    // A quantity that no customer has is left out of the plot, which would
    // warn of an empty block; the key still shows its mark.
    const std::vector<TCvrpNode>& nodes = figure.Instance->Nodes;
    const auto has = [&](int32_t quantity) {
        return std::any_of(nodes.begin() + 1, nodes.end(),
                           [&](const TCvrpNode& node) { return node.Demand == quantity; });
    };
    const bool q10 = has(10), q30 = has(30);
    for (const TMark& mark : MarksOf(figure, sizes))
        if ((mark.Data != std::string_view("$Q10") || q10) &&
            (mark.Data != std::string_view("$Q30") || q30))
            plots.push_back(std::string(mark.Data) + " using 1:2 with points " +
                            MarkStyle(mark, format, sizes) + " title '" + mark.Title + "'");
    std::string plot = "plot ";
    for (const std::string& one : plots)
        plot += (&one == &plots.front() ? "" : ", \\\n     ") + one;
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

bool GnuplotCanQuote(std::string_view text) {
    return text.find('\n') == std::string_view::npos;
}

std::string GnuplotQuoted(std::string_view text) {
    if (!GnuplotCanQuote(text)) throw TUnsafePathError({std::string(text), 0, {}});
    // gnuplot takes a doubled quote for a quote only where no quote comes
    // just before it: each quote is joined on in double quotes instead.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'.\"'\".'") : std::string(1, c);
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
    script += DataBlocks(figure) + Axes(figure);
    const TSizes sizes = SizesOf(figure);
    for (const TFigureFile& file : figure.Files) {
        // The PNG's canvas in printed points: the printed one, or wider or
        // taller where its sides are not in the same ratio.
        const double scale = file.Format == TFigureFormat::Png ? PngScale(figure) : 1;
        const double width =
            file.Format == TFigureFormat::Png ? figure.PngWidth / scale : figure.PrintWidth;
        const double height =
            file.Format == TFigureFormat::Png ? figure.PngHeight / scale : figure.PrintHeight;
        script += Terminal(figure, file.Format, sizes) + "set output " + GnuplotQuoted(file.Path) +
                  "\n" +
                  Decorations(figure, sizes, LayoutOf(figure, sizes, width, height), file.Format) +
                  PlotCommand(figure, file.Format, sizes) + "unset output\n";
    }
    return script;
}

} // namespace geninst
