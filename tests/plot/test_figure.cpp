// The figure command's pictures through the real gnuplot: the PDF and the
// SVG rendered to pixels beside the PNG, the routes' colours and dashes, the
// title and the subtitle, the cost under each rounding, and gnuplot quiet in
// every locale.
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace geninst;
using geninst::testing::ReadWholeFile;
using geninst::testing::RunProgram;
using geninst::testing::TProgramFolder;
using geninst::testing::TProgramResult;

namespace {

// A picture's pixels, as a binary PPM (P6, 8 bits) holds them.
struct TPicture {
    int Width = 0, Height = 0;
    std::string Rgb;

    // Marks, texts and the frame: every channel well below white. Neither
    // the routes' colours nor the faint circles count.
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * Width + x);
        return uint8_t(Rgb[at]) < 100 && uint8_t(Rgb[at + 1]) < 100 && uint8_t(Rgb[at + 2]) < 100;
    }
};

std::optional<TPicture> ReadPpm(const std::string& bytes) {
    TPicture picture;
    std::size_t at = 0;
    std::vector<int> header;
    if (!bytes.starts_with("P6")) return std::nullopt;
    at = 2;
    while (header.size() < 3 && at < bytes.size()) {
        while (at < bytes.size() && std::isspace(uint8_t(bytes[at])))
            ++at;
        int value = 0;
        while (at < bytes.size() && std::isdigit(uint8_t(bytes[at])))
            value = 10 * value + (bytes[at++] - '0');
        header.push_back(value);
    }
    if (header.size() < 3 || header[2] != 255) return std::nullopt;
    picture.Width = header[0];
    picture.Height = header[1];
    picture.Rgb = bytes.substr(at + 1);
    if (picture.Rgb.size() != 3 * static_cast<std::size_t>(picture.Width) * picture.Height)
        return std::nullopt;
    return picture;
}

// A file of the figure as pixels, `width` by `height`: the PDF by poppler,
// the SVG by librsvg, each on white (poppler-utils and librsvg2-bin, which
// scripts/setup installs); the PNG as it is.
TPicture Rendered(const TProgramFolder& folder, const std::string& file, int width, int height) {
    const std::string path = folder.PathOf(file), ppm = folder.PathOf("rendered.ppm");
    TProgramResult made;
    if (file.ends_with(".pdf")) {
        made = RunProgram({"/usr/bin/pdftoppm", "-scale-to-x", std::to_string(width), "-scale-to-y",
                           std::to_string(height), "-singlefile", path, folder.PathOf("rendered")},
                          folder.ProgramFolder());
    } else {
        std::string png = path;
        if (file.ends_with(".svg")) {
            png = folder.PathOf("rendered.png");
            made = RunProgram({"/usr/bin/rsvg-convert", "-w", std::to_string(width), "-h",
                               std::to_string(height), "-b", "white", "-o", png, path},
                              folder.ProgramFolder());
            EXPECT_EQ(made.Exit, 0) << made.Err;
        }
        made = RunProgram({"/usr/bin/convert", png, "-background", "white", "-flatten", ppm},
                          folder.ProgramFolder());
    }
    EXPECT_EQ(made.Exit, 0) << file << ": " << made.Err;
    const std::optional<TPicture> picture = ReadPpm(ReadWholeFile(ppm));
    EXPECT_TRUE(picture) << file;
    EXPECT_EQ(picture ? picture->Width : 0, width) << file;
    return picture.value_or(TPicture{});
}

struct TBox {
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
    double Middle() const { return (Left + Right) / 2.0; }
};

std::ostream& operator<<(std::ostream& out, const TBox& box) {
    return out << box.Width() << "x" << box.Height() << " at " << box.Left << "," << box.Top;
}

// The plot's frame: the outermost rows and columns that are dark for more
// than half the picture's side.
TBox Frame(const TPicture& picture) {
    TBox frame{picture.Width, picture.Height, -1, -1};
    for (int y = 0; y < picture.Height; ++y) {
        int dark = 0;
        for (int x = 0; x < picture.Width; ++x)
            dark += picture.Dark(x, y);
        if (2 * dark > picture.Width) frame.Top = std::min(frame.Top, y), frame.Bottom = y;
    }
    for (int x = 0; x < picture.Width; ++x) {
        int dark = 0;
        for (int y = 0; y < picture.Height; ++y)
            dark += picture.Dark(x, y);
        if (2 * dark > picture.Height) frame.Left = std::min(frame.Left, x), frame.Right = x;
    }
    return frame;
}

// The extent of the dark shape nearest to (x, y), within `reach` pixels.
TBox ShapeAt(const TPicture& picture, int x, int y, int reach) {
    std::optional<std::pair<int, int>> seed;
    for (int r = 0; r <= reach && !seed; ++r)
        for (int dy = -r; dy <= r && !seed; ++dy)
            for (int dx = -r; dx <= r && !seed; ++dx)
                if (picture.Dark(x + dx, y + dy)) seed = {x + dx, y + dy};
    if (!seed) return {};
    TBox box{seed->first, seed->second, seed->first, seed->second};
    std::vector<bool> seen(static_cast<std::size_t>(picture.Width) * picture.Height);
    std::vector<std::pair<int, int>> open{*seed};
    while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        const std::size_t at = static_cast<std::size_t>(py) * picture.Width + px;
        if (seen[at]) continue;
        seen[at] = true;
        box = {std::min(box.Left, px), std::min(box.Top, py), std::max(box.Right, px),
               std::max(box.Bottom, py)};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.Dark(px + dx, py + dy) &&
                    !seen[static_cast<std::size_t>(py + dy) * picture.Width + px + dx])
                    open.emplace_back(px + dx, py + dy);
    }
    return box;
}

// The key: the lowest band of dark rows, cut into its entries where no
// column is dark for `gap` pixels.
std::vector<TBox> KeyEntries(const TPicture& picture, int gap) {
    const auto rowDark = [&](int y) {
        for (int x = 0; x < picture.Width; ++x)
            if (picture.Dark(x, y)) return true;
        return false;
    };
    int bottom = picture.Height - 1;
    while (bottom >= 0 && !rowDark(bottom))
        --bottom;
    int top = bottom;
    while (top > 0 && rowDark(top - 1))
        --top;
    std::vector<TBox> entries;
    int blank = gap;
    for (int x = 0; x < picture.Width; ++x) {
        int first = -1, last = -1;
        for (int y = top; y <= bottom; ++y)
            if (picture.Dark(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        if (first < 0) {
            ++blank;
            continue;
        }
        if (blank >= gap) entries.push_back({x, first, x, last});
        blank = 0;
        TBox& entry = entries.back();
        entry = {entry.Left, std::min(entry.Top, first), x, std::max(entry.Bottom, last)};
    }
    return entries;
}

std::string SourceFile(const std::string& relative) {
    return ReadWholeFile(std::string(GENINST_SOURCE_DIR) + "/" + relative);
}

} // namespace

// The PDF and the SVG, rendered at the PNG's pixels, draw a customer, the
// depot and the key's entries as large as the PNG does.
TEST(FigureFormats, MarksAndKeyAsLargeInEveryFormat) {
    TProgramFolder folder;
    folder.WriteFile("h3.sol", SourceFile("docs/figures/h3-sweep.sol"));
    const TProgramResult result =
        folder.Cli({"figure", "H3", "--sol", folder.PathOf("h3.sol"), "--format", "pdf,svg,png",
                    "--output", folder.PathOf("h3")});
    ASSERT_EQ(result.Exit, 0) << result.Err;
    constexpr int side = 1600;    // the PNG's default
    constexpr double limit = 324; // H3's ten circles and the frame beyond
    const struct {
        const char* Name;
        double X, Y; // where it is drawn
    } shapes[] = {
        {"a customer of quantity 10", 300, 0},
        {"a customer of quantity 30", 300 * std::cos(2 * std::numbers::pi / 28),
         300 * std::sin(2 * std::numbers::pi / 28)},
        {"the depot", 0, 0},
    };
    const TPicture png = Rendered(folder, "h3.png", side, side);
    const TBox pngFrame = Frame(png);
    const auto shapesOf = [&](const TPicture& picture) {
        const TBox frame = Frame(picture);
        std::vector<TBox> found;
        for (const auto& shape : shapes) {
            const double x = frame.Left + (shape.X + limit) / (2 * limit) * frame.Width();
            const double y = frame.Bottom - (shape.Y + limit) / (2 * limit) * frame.Height();
            found.push_back(ShapeAt(picture, int(std::lround(x)), int(std::lround(y)), 4));
        }
        return found;
    };
    const std::vector<TBox> pngShapes = shapesOf(png);
    const std::vector<TBox> pngKey = KeyEntries(png, side / 32);
    EXPECT_EQ(pngKey.size(), 3u) << "quantity 10, quantity 30, depot";
    for (const TBox& box : pngShapes)
        ASSERT_GT(box.Width(), 4) << "a shape found in the PNG: " << box;
    const auto near = [](double value, double inPng) {
        return std::abs(value - inPng) <= 0.15 * inPng;
    };
    for (const char* file : {"h3.pdf", "h3.svg"}) {
        const TPicture picture = Rendered(folder, file, side, side);
        const TBox frame = Frame(picture);
        EXPECT_TRUE(near(frame.Width(), pngFrame.Width()) &&
                    near(frame.Height(), pngFrame.Height()))
            << file << ": the frame " << frame << ", in the PNG " << pngFrame;
        const std::vector<TBox> found = shapesOf(picture);
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_TRUE(near(found[i].Width(), pngShapes[i].Width()) &&
                        near(found[i].Height(), pngShapes[i].Height()))
                << file << ": " << shapes[i].Name << " " << found[i] << ", in the PNG "
                << pngShapes[i];
        const std::vector<TBox> key = KeyEntries(picture, side / 32);
        EXPECT_EQ(key.size(), pngKey.size()) << file;
        for (std::size_t i = 0; i < std::min(key.size(), pngKey.size()); ++i)
            EXPECT_TRUE(near(key[i].Width(), pngKey[i].Width()) &&
                        near(key[i].Height(), pngKey[i].Height()) &&
                        std::abs(key[i].Middle() - pngKey[i].Middle()) <= 0.15 * pngKey[i].Width())
                << file << ": the key's entry " << i + 1 << " " << key[i] << ", in the PNG "
                << pngKey[i];
    }
}

namespace {

// A solution of H5 (36 spokes of ten customers) of 61 routes: a spoke a
// route, its inner half and its outer half apart where a route would carry
// more than 150 (the spokes of quantity 30), and apart too on seven spokes
// of quantity 10. The outer halves start at the outermost customer.
constexpr int H5Spokes = 36;

struct TSpokeRoute {
    int Spoke; // 1 to 36, from the x axis round the depot
    std::string Customers;
};

std::vector<TSpokeRoute> SpokeRoutesOverH5() {
    std::vector<TSpokeRoute> routes;
    const auto customer = [](int circle, int spoke) {
        return std::to_string((circle - 1) * H5Spokes + spoke);
    };
    for (int spoke = 1; spoke <= H5Spokes; ++spoke) {
        const bool heavy = spoke % 4 == 2 || spoke % 4 == 3;
        std::string inner, outer;
        for (int circle = 1; circle <= 10; ++circle)
            (circle <= 5 ? inner : outer) += " " + customer(circle, spoke);
        if (heavy || (spoke % 4 == 1 && spoke <= 25)) {
            std::string inward;
            for (int circle = 10; circle > 5; --circle)
                inward += " " + customer(circle, spoke);
            routes.push_back({spoke, inner});
            routes.push_back({spoke, inward});
        } else {
            routes.push_back({spoke, inner + outer});
        }
    }
    return routes;
}

std::string SolutionText(const std::vector<TSpokeRoute>& routes) {
    std::string text;
    for (std::size_t r = 0; r < routes.size(); ++r)
        text += "Route #" + std::to_string(r + 1) + ":" + routes[r].Customers + "\n";
    return text;
}

// A route's line: its colour and its dash pattern, as a file says them.
struct TLineStyle {
    std::string Colour, Dash;
    double Width = 0;
    bool operator<(const TLineStyle& other) const {
        return std::tie(Colour, Dash) < std::tie(other.Colour, other.Dash);
    }
};

// The routes' lines of the script, in the order of the solution.
std::vector<TLineStyle> ScriptRouteStyles(const std::string& script) {
    std::vector<TLineStyle> styles;
    const std::regex route(
        R"(\$Routes index (\d+) using 1:2 with lines lw ([0-9.]+) lc rgb '(#[0-9a-f]{6})' dt (\S+) )");
    for (auto match = std::sregex_iterator(script.begin(), script.end(), route);
         match != std::sregex_iterator(); ++match) {
        EXPECT_EQ(std::stoul((*match)[1]), styles.size()) << "the routes in the file's order";
        styles.push_back({(*match)[3], (*match)[4], std::stod((*match)[2])});
    }
    return styles;
}

// The routes' lines of the SVG: each route's plot (after the empty groups
// that change a colour), its stroke, its dashes and its width in the SVG's
// units (1/96 in).
std::vector<TLineStyle> SvgRouteStyles(const std::string& svg) {
    std::vector<TLineStyle> styles;
    const std::regex route(
        R"re(<title>gnuplot_plot_\d+</title>\n(?:<g [^>]*>\n</g>\n)*<g [^>]*stroke-width="([0-9.]+)"[^>]*>\n\t<path stroke='([^']*)'(?: stroke-dasharray='([^']*)')?)re");
    for (auto match = std::sregex_iterator(svg.begin(), svg.end(), route);
         match != std::sregex_iterator(); ++match)
        styles.push_back({(*match)[2], (*match)[3].matched ? (*match)[3].str() : "solid",
                          std::stod((*match)[1])});
    return styles;
}

// Routes side by side round the depot, by their first customer's spoke (the
// routes of one spoke all side by side), never share a colour; none of the
// first 40 shares both colour and dashes with another; the palette's twenty
// colours come before any dashes.
void ExpectRoutesApart(const std::vector<TLineStyle>& styles,
                       const std::vector<TSpokeRoute>& routes, const std::string& source) {
    ASSERT_EQ(styles.size(), routes.size()) << source;
    for (std::size_t a = 0; a < routes.size(); ++a)
        for (std::size_t b = a + 1; b < routes.size(); ++b) {
            const int apart = std::abs(routes[a].Spoke - routes[b].Spoke);
            if (std::min(apart, H5Spokes - apart) <= 1) {
                EXPECT_NE(styles[a].Colour, styles[b].Colour)
                    << source << ": routes " << a + 1 << " and " << b + 1 << ", on spokes "
                    << routes[a].Spoke << " and " << routes[b].Spoke;
            }
        }
    std::set<TLineStyle> first40;
    for (std::size_t r = 0; r < 40; ++r)
        EXPECT_TRUE(first40.insert(styles[r]).second)
            << source << ": route " << r + 1 << " " << styles[r].Colour << " " << styles[r].Dash;
    std::set<std::string> solid;
    for (const TLineStyle& style : styles)
        if (style.Dash == "1" || style.Dash == "solid") solid.insert(style.Colour);
    EXPECT_GE(solid.size(), 20u) << source << ": the palette's colours before the dashes";
}

} // namespace

// 61 routes of H5, in the script and in the SVG: neighbours apart, lines
// of a point or more as printed, dashes no shorter than the line is wide.
TEST(FigureFormats, RoutesSideBySideNeverShareAColour) {
    TProgramFolder folder;
    const std::vector<TSpokeRoute> routes = SpokeRoutesOverH5();
    ASSERT_EQ(routes.size(), 61u);
    folder.WriteFile("h5.sol", SolutionText(routes));
    const TProgramResult result = folder.Cli({"figure", "H5", "--sol", folder.PathOf("h5.sol"),
                                              "--format", "svg", "--output", folder.PathOf("h5")});
    ASSERT_EQ(result.Exit, 0) << result.Err;
    ExpectRoutesApart(ScriptRouteStyles(folder.ReadFile("tmp/figure.gp")), routes, "the script");
    const std::vector<TLineStyle> svg = SvgRouteStyles(folder.ReadFile("h5.svg"));
    ExpectRoutesApart(svg, routes, "the SVG");
    for (const TLineStyle& style : svg) {
        EXPECT_GE(style.Width, 96.0 / 72 - 0.01) << "1 pt: " << style.Colour;
        if (style.Dash == "solid") continue;
        for (std::size_t at = 0; at < style.Dash.size();) {
            const std::size_t comma = std::min(style.Dash.find(',', at), style.Dash.size());
            EXPECT_GE(std::stod(style.Dash.substr(at, comma - at)), style.Width)
                << style.Colour << " " << style.Dash;
            at = comma + 1;
        }
    }
}

namespace {

// The texts an SVG of gnuplot's shows, in its order.
std::vector<std::string> SvgTexts(const std::string& svg) {
    std::vector<std::string> texts;
    const std::regex text(R"(<text>(?:<tspan[^>]*>)?([^<]*)<)");
    for (auto match = std::sregex_iterator(svg.begin(), svg.end(), text);
         match != std::sregex_iterator(); ++match)
        texts.push_back((*match)[1]);
    return texts;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// "" leaves the title out, and the subtitle too, or --no-subtitle: the plot
// takes their room.
TEST(FigureFormats, TitleAndSubtitleLeftOut) {
    TProgramFolder folder;
    folder.WriteFile("h1.sol", "Route #1: 1 2 3\nRoute #2: 4 5\n");
    const std::string title = "H1 (A = 20, B = 10)", subtitle = "2 routes, cost 147 (nint)";
    const struct {
        std::vector<std::string> Arguments;
        std::string Title, Subtitle; // "" where none is drawn
    } cases[] = {
        {{}, title, subtitle},
        {{"--title", ""}, "", subtitle},
        {{"--no-subtitle"}, title, ""},
        {{"--subtitle", ""}, title, ""},
        {{"--no-subtitle=false"}, title, subtitle},
        {{"--title", "", "--no-subtitle"}, "", ""},
        {{"--title", "", "--subtitle", ""}, "", ""},
        {{"--title", "Sweep", "--subtitle", "capacity 150"}, "Sweep", "capacity 150"},
    };
    int frameWith = 0, frameWithout = 0;
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"figure",   "H1",      "--sol",  folder.PathOf("h1.sol"),
                                           "--format", "svg,png", "--size", "400,400"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TProgramResult result = folder.Cli(arguments);
        const std::string shown = ::testing::PrintToString(c.Arguments);
        ASSERT_EQ(result.Exit, 0) << shown << ": " << result.Err;
        const std::vector<std::string> texts = SvgTexts(folder.ReadFile("tmp/figure.svg"));
        for (const std::string& text : {title, subtitle, std::string("Sweep")}) {
            const bool drawn = text == c.Title || text == c.Subtitle;
            EXPECT_EQ(Shows(texts, text), drawn) << shown << ": " << text;
        }
        const int frame = Frame(Rendered(folder, "tmp/figure.png", 400, 400)).Height();
        if (c.Title == title && c.Subtitle == subtitle) frameWith = frame;
        if (c.Title.empty() && c.Subtitle.empty()) frameWithout = frame;
    }
    EXPECT_GT(frameWithout, frameWith) << "the plot larger without the two lines";
}

// The subtitle's cost is check's total under the same rounding, named, with
// its unit where it is not the distance's; the cost line does not count.
TEST(FigureFormats, CostUnderTheRoundingAsCheckGivesIt) {
    TProgramFolder folder;
    folder.WriteFile("h3.sol", SourceFile("docs/figures/h3-sweep.sol") + "Cost 17126.3\n");
    const struct {
        std::vector<std::string> Rounding;
        std::string Named; // in the subtitle, between parentheses
    } cases[] = {
        {{}, "nint"},
        {{"--rounding", "nint"}, "nint"},
        {{"--rounding", "round"}, "round"},
        {{"--rounding", "trunc"}, "trunc"},
        {{"--rounding", "dimacs"}, "dimacs, tenths"},
        {{"--rounding", "exact"}, "exact, thousandths"},
        {{"--rounding", "none"}, "none"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> check{"check",      "H3", "--sol", folder.PathOf("h3.sol"),
                                       "--capacity", "150"};
        check.insert(check.end(), c.Rounding.begin(), c.Rounding.end());
        const TProgramResult checked = folder.Cli(check);
        const std::smatch total = [&] {
            std::smatch match;
            std::regex_search(checked.Out, match, std::regex(R"(\nTotal +\d+ +\d+ +(\S+)\n)"));
            return match;
        }();
        ASSERT_FALSE(total.empty()) << checked.Out;
        std::vector<std::string> figure{"figure",   "H3", "--sol", folder.PathOf("h3.sol"),
                                        "--format", "svg"};
        figure.insert(figure.end(), c.Rounding.begin(), c.Rounding.end());
        const TProgramResult drawn = folder.Cli(figure);
        ASSERT_EQ(drawn.Exit, 0) << drawn.Err;
        const std::string expected = "38 routes, cost " + total[1].str() + " (" + c.Named + ")";
        EXPECT_TRUE(Shows(SvgTexts(folder.ReadFile("tmp/figure.svg")), expected))
            << expected << "\n"
            << ::testing::PrintToString(SvgTexts(folder.ReadFile("tmp/figure.svg")));
    }
}

// gnuplot says nothing, whatever the locale and the instance; the title's
// letters come out as given.
TEST(FigureFormats, NothingOnStandardErrorInAnyLocale) {
    const std::vector<std::vector<std::string>> locales = {
        {"LC_ALL=C"},
        {"LC_ALL", "LC_CTYPE", "LANG="},
        {"LC_ALL=POSIX"},
        {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"},
    };
    for (const auto& locale : locales) {
        TProgramFolder folder;
        const TProgramResult result =
            folder.CliProcess({"figure", "H1", "--title", "Tournées à 30 €", "--format",
                               "pdf,svg,png", "--output", folder.PathOf("h1")},
                              locale);
        const std::string shown = ::testing::PrintToString(locale);
        EXPECT_EQ(result.Exit, 0) << shown;
        EXPECT_EQ(result.Err, "") << shown;
        EXPECT_TRUE(Shows(SvgTexts(folder.ReadFile("h1.svg")), "Tournées à 30 €")) << shown;
        const TProgramResult text = RunProgram({"/usr/bin/pdftotext", folder.PathOf("h1.pdf"), "-"},
                                               folder.ProgramFolder());
        EXPECT_NE(text.Out.find("Tournées à 30 €"), std::string::npos) << shown << text.Out;
    }
    // Instances without customers of a quantity, or without any.
    for (const std::vector<std::string>& instance :
         {std::vector<std::string>{"--a", "1", "--b", "5"}, {"--a", "5", "--b", "0"}}) {
        TProgramFolder folder;
        std::vector<std::string> arguments{"figure", "--format", "pdf,svg,png"};
        arguments.insert(arguments.end(), instance.begin(), instance.end());
        const TProgramResult result = folder.CliProcess(arguments);
        EXPECT_EQ(result.Exit, 0) << ::testing::PrintToString(instance);
        EXPECT_EQ(result.Err, "") << ::testing::PrintToString(instance);
    }
}

// The PDF and the SVG as printed; the PNG keeps its pixels.
TEST(FigureFormats, PrintSize) {
    const struct {
        std::vector<std::string> Arguments;
        std::string MediaBox, SvgSize;
    } cases[] = {
        {{}, "/MediaBox [ 0 0 252 252 ]", R"(width="336" height="336")"},
        {{"--print-size", "8.9cm,8.9cm"},
         "/MediaBox [ 0 0 252 252 ]",
         R"(width="336" height="336")"},
        {{"--print-size", "7in,3.5in"}, "/MediaBox [ 0 0 504 252 ]", R"(width="672" height="336")"},
        {{"--print-size", "1in,20in"}, "/MediaBox [ 0 0 72 1440 ]", R"(width="96" height="1920")"},
        {{"--print-size", "2.54cm,50.8cm"},
         "/MediaBox [ 0 0 72 1440 ]",
         R"(width="96" height="1920")"},
    };
    TProgramFolder folder;
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"figure",      "H1",     "--format",
                                           "pdf,svg,png", "--size", "300,200"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TProgramResult result = folder.Cli(arguments);
        const std::string shown = ::testing::PrintToString(c.Arguments);
        ASSERT_EQ(result.Exit, 0) << shown << ": " << result.Err;
        EXPECT_NE(folder.ReadFile("tmp/figure.pdf").find(c.MediaBox), std::string::npos) << shown;
        EXPECT_NE(folder.ReadFile("tmp/figure.svg").find(c.SvgSize), std::string::npos) << shown;
        EXPECT_EQ(Rendered(folder, "tmp/figure.png", 300, 200).Height, 200) << shown;
    }
}

namespace {

// Lengths separated by commas, times `scale`.
std::vector<double> Lengths(const std::string& text, double scale) {
    std::vector<double> lengths;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        lengths.push_back(std::stod(text.substr(at, comma - at)) * scale);
        at = comma + 1;
    }
    return lengths;
}

} // namespace

// The PDF's dashed lines, read back by poppler as SVG in points, against
// gnuplot's SVG (in 1/96 in): the same widths and dashes, route by route.
TEST(FigureFormats, DashesAlikeInThePdfAndTheSvg) {
    TProgramFolder folder;
    folder.WriteFile("h5.sol", SolutionText(SpokeRoutesOverH5()));
    ASSERT_EQ(folder
                  .Cli({"figure", "H5", "--sol", folder.PathOf("h5.sol"), "--format", "pdf,svg",
                        "--output", folder.PathOf("h5")})
                  .Exit,
              0);
    const TProgramResult read = RunProgram(
        {"/usr/bin/pdftocairo", "-svg", folder.PathOf("h5.pdf"), folder.PathOf("pdf.svg")},
        folder.ProgramFolder());
    ASSERT_EQ(read.Exit, 0) << read.Err;
    struct TDashed {
        double Width;
        std::vector<double> Dashes; // points
    };
    std::vector<TDashed> pdf, svg;
    const std::string fromPdf = folder.ReadFile("pdf.svg");
    const std::regex pdfStyle(R"re(stroke-width:([0-9.]+);[^"]*stroke-dasharray:([0-9.,]+);)re");
    for (auto match = std::sregex_iterator(fromPdf.begin(), fromPdf.end(), pdfStyle);
         match != std::sregex_iterator(); ++match)
        pdf.push_back({std::stod((*match)[1]), Lengths((*match)[2], 1)});
    for (const TLineStyle& style : SvgRouteStyles(folder.ReadFile("h5.svg")))
        if (style.Dash != "solid") svg.push_back({style.Width * 0.75, Lengths(style.Dash, 0.75)});
    ASSERT_EQ(pdf.size(), svg.size()) << "the dashed routes";
    ASSERT_GE(pdf.size(), 40u);
    const auto alike = [](double a, double b) { return std::abs(a - b) <= 0.03 * b; };
    for (std::size_t i = 0; i < pdf.size(); ++i) {
        EXPECT_TRUE(alike(pdf[i].Width, svg[i].Width)) << i << ": " << pdf[i].Width;
        ASSERT_EQ(pdf[i].Dashes.size(), svg[i].Dashes.size()) << i;
        for (std::size_t d = 0; d < pdf[i].Dashes.size(); ++d)
            EXPECT_TRUE(alike(pdf[i].Dashes[d], svg[i].Dashes[d]))
                << "dashed route " << i + 1 << ": " << ::testing::PrintToString(pdf[i].Dashes)
                << " in the PDF, " << ::testing::PrintToString(svg[i].Dashes) << " in the SVG";
    }
}

// An instance of 1,200 customers, past the window's 500 points, with 240
// routes: the frame follows its outermost circle (radius 900), whose points
// are drawn at their places, and the cost is check's.
TEST(FigureFormats, AnInstanceOf1200Customers) {
    TProgramFolder folder;
    std::string solution;
    for (int route = 0; route < 240; ++route) {
        solution += "Route #" + std::to_string(route + 1) + ":";
        for (int customer = 5 * route + 1; customer <= 5 * route + 5; ++customer)
            solution += " " + std::to_string(customer);
        solution += "\n";
    }
    folder.WriteFile("big.sol", solution);
    const std::vector<std::string> instance{"--a", "40",    "--b",
                                            "30",  "--sol", folder.PathOf("big.sol")};
    std::vector<std::string> check{"check", "--capacity", "150"};
    check.insert(check.end(), instance.begin(), instance.end());
    const TProgramResult checked = folder.Cli(check);
    ASSERT_EQ(checked.Exit, 0) << checked.Out;
    std::smatch total;
    ASSERT_TRUE(std::regex_search(checked.Out, total, std::regex(R"(\nTotal +\d+ +\d+ +(\S+)\n)")))
        << checked.Out;

    std::vector<std::string> figure{"figure",  "--format", "svg,png",           "--size",
                                    "800,800", "--output", folder.PathOf("big")};
    figure.insert(figure.end(), instance.begin(), instance.end());
    const TProgramResult drawn = folder.Cli(figure);
    ASSERT_EQ(drawn.Exit, 0) << drawn.Err;
    EXPECT_EQ(drawn.Err, "") << "points beyond 300 are drawn like the others";
    const std::vector<std::string> texts = SvgTexts(folder.ReadFile("big.svg"));
    EXPECT_TRUE(Shows(texts, "A = 40, B = 30")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Shows(texts, "240 routes, cost " + total[1].str() + " (nint)"))
        << ::testing::PrintToString(texts);

    const TPicture picture = Rendered(folder, "big.png", 800, 800);
    const TBox frame = Frame(picture);
    EXPECT_NEAR(frame.Width(), frame.Height(), 1) << frame;
    // The axes run 8 % past the outermost circle: its points at 0 and 180
    // degrees lie that far inside the frame's sides, on its middle row, the
    // outermost marks there (those of radius 870 touch them).
    const double limit = 900 * 1.08;
    const auto column = [&](double x) {
        return static_cast<int>(
            std::lround(frame.Left + (x + limit) / (2 * limit) * (frame.Width() - 1)));
    };
    const int middle = static_cast<int>(std::lround(frame.Top + (frame.Height() - 1) / 2.0));
    const TBox right = ShapeAt(picture, column(900), middle, 3);
    EXPECT_GT(right.Width(), 2) << right;
    EXPECT_NEAR(right.Right, column(900), 6) << right;
    const TBox left = ShapeAt(picture, column(-900), middle, 3);
    EXPECT_GT(left.Width(), 2) << left;
    EXPECT_NEAR(left.Left, column(-900), 6) << left;
}

// An instance that is not the family's: the frame fitted to its points,
// square with equal axes, no circles, one mark for every customer and a key
// of two entries.
TEST(FigureFormats, AnyInstanceFileInAFrameFittedToItsPoints) {
    TProgramFolder folder;
    folder.WriteFile("r.vrp", "NAME : R-n5\nTYPE : CVRP\nDIMENSION : 5\nEDGE_WEIGHT_TYPE : EUC_2D\n"
                              "CAPACITY : 10\nNODE_COORD_SECTION\n1 500 300\n2 100 250\n"
                              "3 900 420\n4 300 400\n5 700 260\nDEMAND_SECTION\n1 0\n2 30\n3 10\n"
                              "4 10\n5 30\nDEPOT_SECTION\n1\n-1\nEOF\n");
    // Over routes the marks are dark, which the picture's reading finds.
    folder.WriteFile("r.sol", "Route #1: 1 3\nRoute #2: 2 4\n");
    const TProgramResult result =
        folder.Cli({"figure", folder.PathOf("r.vrp"), "--sol", folder.PathOf("r.sol"), "--format",
                    "png,svg", "--output", folder.PathOf("r")});
    ASSERT_EQ(result.Exit, 0) << result.Err;
    const std::string script = folder.ReadFile("tmp/figure.gp");
    EXPECT_EQ(script.find("set object"), std::string::npos) << "no circles";

    constexpr int side = 1600;
    const TPicture png = Rendered(folder, "r.png", side, side);
    const TBox frame = Frame(png);
    EXPECT_LE(std::abs(frame.Width() - frame.Height()), 1) << frame;
    // The longer side, 800 along x, and a little beyond; y in the middle.
    const double limit = 400 * 1.08, centreX = 500, centreY = 335;
    for (const auto& [x, y] : {std::pair{100.0, 250.0}, {900.0, 420.0}, {300.0, 400.0}}) {
        const double px = frame.Left + (x - centreX + limit) / (2 * limit) * frame.Width();
        const double py = frame.Bottom - (y - centreY + limit) / (2 * limit) * frame.Height();
        EXPECT_GT(ShapeAt(png, int(std::lround(px)), int(std::lround(py)), 4).Width(), 4)
            << "the customer at " << x << "," << y;
    }
    EXPECT_EQ(KeyEntries(png, side / 32).size(), 2u) << "customer, depot";
    const std::vector<std::string> texts = SvgTexts(folder.ReadFile("r.svg"));
    // Nodes 2 and 4, then 3 and 5: 403 + 250 + 224 and 418 + 256 + 204.
    for (const char* shown : {"R-n5", "2 routes, cost 1755 (nint)", "customer", "depot"})
        EXPECT_TRUE(Shows(texts, shown)) << shown << ": " << ::testing::PrintToString(texts);
    EXPECT_FALSE(Shows(texts, "quantity 10"));
}

// The family's exported file drawn as any instance file, with a solution:
// the routes' cost as check gives it for the file and for the preset alike.
TEST(FigureFormats, AnExportedFileAndItsSolution) {
    TProgramFolder folder;
    folder.WriteFile("h3.sol", SourceFile("docs/figures/h3-sweep.sol"));
    const std::string vrp = folder.PathOf("h3.vrp"), sol = folder.PathOf("h3.sol");
    ASSERT_EQ(folder.Cli({"export", "H3", "--capacity", "150", "--output", vrp}).Exit, 0);
    const TProgramResult checked = folder.Cli({"check", vrp, "--sol", sol});
    EXPECT_EQ(checked.Exit, 0) << checked.Out;
    EXPECT_EQ(checked.Out, folder.Cli({"check", "H3", "--sol", sol, "--capacity", "150"}).Out);
    std::smatch total;
    ASSERT_TRUE(std::regex_search(checked.Out, total, std::regex(R"(\nTotal +\d+ +\d+ +(\S+)\n)")))
        << checked.Out;
    const TProgramResult drawn = folder.Cli({"figure", vrp, "--sol", sol, "--format", "svg"});
    ASSERT_EQ(drawn.Exit, 0) << drawn.Err;
    const std::vector<std::string> texts = SvgTexts(folder.ReadFile("tmp/figure.svg"));
    for (const std::string& shown :
         {std::string("Fendru-H3-n281"), "38 routes, cost " + total[1].str() + " (nint)",
          std::string("customer")})
        EXPECT_TRUE(Shows(texts, shown)) << shown << ": " << ::testing::PrintToString(texts);
    EXPECT_EQ(folder.ReadFile("tmp/figure.gp").find("set object"), std::string::npos);
}
