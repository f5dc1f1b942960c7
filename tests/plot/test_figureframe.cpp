// The figure's frame: the axes reach a little beyond the outermost circle,
// which is drawn, whatever the number of circles.
#include "instance/pointset.h"
#include "plot/figurescript.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

// How far the frame lies beyond the outermost circle, as a share of its radius.
constexpr double FrameMargin = 1.08;

// Zeros mean the script held no such range line. They can't pass by chance, since the smallest
// limit tested is 32.4.
struct TFrame {
    double XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;
    std::vector<double> Circles; // the radii of the circles drawn
};

// "[-32.4:32.4]" after `setting` on its line of the script.
void ReadRange(const std::string& line, const std::string& setting, double& low, double& high) {
    // Any other line leaves `low` and `high` untouched, so FrameOf can offer every line for both
    // axes.
    if (!line.starts_with(setting + " [")) return;
    char* end = nullptr;
    // For "set xrange [-32.4:32.4]" the setting has 10 characters and " [" adds 2, so reading
    // starts at the minus sign. `end` then stops on the colon.
    low = std::strtod(line.c_str() + setting.size() + 2, &end);
    ASSERT_EQ(*end, ':') << line;
    high = std::strtod(end + 1, &end);
    ASSERT_EQ(*end, ']') << line;
}

TFrame FrameOf(const std::string& script) {
    TFrame frame;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        ReadRange(line, "set xrange", frame.XLow, frame.XHigh);
        ReadRange(line, "set yrange", frame.YLow, frame.YHigh);
        // The text searched for is 20 characters long, hence the 20 added below to reach the
        // radius.
        const std::size_t circle = line.find(" circle at 0,0 size ");
        if (line.starts_with("set object ") && circle != std::string::npos)
            frame.Circles.push_back(std::strtod(line.c_str() + circle + 20, nullptr));
    }
    return frame;
}

} // namespace

TEST(FigureFrame, FollowsTheOutermostCircleWithItsMargin) {
    for (const auto& [a, b] : {std::pair{4, 1}, {20, 10}, {20, 12}, {1, 25}}) {
        SCOPED_TRACE(::testing::Message() << "A=" << a << " B=" << b);
        TTestHost host;
        TPointTable table;
        GenerateInstancePoints(host, table, a, b);
        TFigure figure;
        figure.Title = "frame";
        const TCvrpInstance instance = FamilyInstance(table, a, b, 0);
        // The figure keeps only a pointer, so `instance` must outlive the call of FigureScript.
        figure.Instance = &instance;
        figure.Circles = b;
        figure.Files = {{TFigureFormat::Svg, host.PathOf("tmp/figure.svg")}};
        const TFrame frame = FrameOf(FigureScript(figure));

        const double outermost = 30.0 * b;
        std::vector<double> radii;
        for (int i = 1; i <= b; ++i)
            radii.push_back(30.0 * i);
        // Sorted because the order of drawing is free. The comparison is exact and also catches a
        // missing or a doubled circle.
        std::vector<double> drawn = frame.Circles;
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, radii) << "one circle for each, the outermost of radius " << outermost;

        // For B=1 this is 30 * 1.08 = 32.4, for B=25 it is 810. The tolerance below leaves room
        // for the rounding of the printed number.
        const double limit = outermost * FrameMargin;
        EXPECT_NEAR(frame.XHigh, limit, 0.001);
        EXPECT_NEAR(frame.YHigh, limit, 0.001);
        EXPECT_NEAR(frame.XLow, -limit, 0.001);
        EXPECT_NEAR(frame.YLow, -limit, 0.001);
    }
}
