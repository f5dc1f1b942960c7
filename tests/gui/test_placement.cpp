// Where the window opens: at its stored place where it fits the screen's free
// area, moved the least otherwise. The real window is shown on the offscreen
// platform with a screen of a given size and scale, each in a process of its
// own, since Qt reads both once at start.
#include "gui/form1.h"
#include "gui/qt_host.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace geninst;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;

namespace {

constexpr const char* ShowOption = "--show-window";

// The child: shows the window and prints its frame and the screen's free
// area, both in the coordinates that the window system is given
// (device-independent pixels).
int ShowWindowAndSay(int argc, char** argv) {
    QApplication application(argc, argv);
    TTempFolder folder;
    TQtHost host(folder.Path());
    TForm1 form(host);
    form.show();
    QElapsedTimer waited;
    waited.start();
    // The frame gets its stored size once the frame margins are known.
    while (form.frameGeometry().size() != QSize(885, 540) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QRect frame = form.frameGeometry();
    const QRect area = form.screen()->availableGeometry();
    std::printf("%d %d %d %d %d %d %d %d %g\n", frame.x(), frame.y(), frame.width(), frame.height(),
                area.x(), area.y(), area.width(), area.height(), form.devicePixelRatioF());
    return 0;
}

std::string Self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

} // namespace

TEST(Placement, FittedPositionMovesTheLeastThatFits) {
    const QPoint stored(390, 146);
    const QSize frame(885, 540);
    const struct {
        QRect Available;
        QPoint Expected;
    } cases[] = {
        {{0, 0, 1280, 1024}, {390, 146}},     // fits as stored
        {{0, 0, 1275, 686}, {390, 146}},      // just fits
        {{0, 0, 1274, 685}, {389, 145}},      // a pixel short on both sides
        {{0, 0, 1024, 640}, {139, 100}},      // 1280 x 800 at 125 %
        {{0, 0, 800, 600}, {0, 60}},          // too narrow: the left edge
        {{0, 0, 640, 480}, {0, 0}},           // larger both ways: the top-left corner
        {{0, 30, 1280, 994}, {390, 146}},     // a panel above, clear of the window
        {{0, 200, 1280, 824}, {390, 200}},    // a panel above, under the stored place
        {{500, 0, 1420, 1080}, {500, 146}},   // a panel on the left
        {{1280, 0, 1920, 1080}, {1280, 146}}, // a second screen on the right
        {{-1024, 0, 1024, 768}, {-885, 146}}, // one on the left
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedPosition(stored, frame, c.Available), c.Expected) << c.Available.width();
}

TEST(Placement, TheWindowOpensInsideTheScreenAtEachSizeAndScale) {
    TTempFolder folder;
    const struct {
        // The screen as the platform reports it: its size and its ratio of
        // device pixels to its own (the offscreen platform gives a scaled
        // screen's size in the latter).
        int Width, Height;
        double Dpr;
        const char* Scale; // QT_SCALE_FACTOR, which divides that size; empty for none
        QPoint Expected;   // the frame's place in device-independent pixels
    } cases[] = {
        {1280, 1024, 1, "", {390, 146}},
        {1920, 1080, 1, "", {390, 146}},
        {1280, 800, 1, "1.25", {139, 100}}, // 1024 x 640
        {1920, 1080, 1, "2", {75, 0}},      // 960 x 540
        {1366, 768, 1, "1.5", {26, 0}},     // 911 x 512
        {1024, 768, 1, "", {139, 146}},
        {800, 600, 1, "", {0, 60}},
        {640, 480, 1, "", {0, 0}},
        {1280, 720, 2, "", {390, 146}}, // 2560 x 1440 device pixels
        {960, 600, 2, "", {75, 60}},
        {1024, 640, 1.5, "1.25", {0, 0}}, // 819 x 512
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height) +
                                 " dpr " + std::to_string(c.Dpr) + " scale " + c.Scale;
        const std::string config = folder.Path() + "screen.json";
        std::ofstream(config) << "{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"s\", "
                                 "\"x\": 0, \"y\": 0, \"width\": "
                              << c.Width << ", \"height\": " << c.Height << ", \"dpr\": " << c.Dpr
                              << "}]}";
        const auto shown = RunProgram(
            {Self(), ShowOption}, folder.Path(),
            {"QT_QPA_PLATFORM=offscreen:configfile=" + config,
             *c.Scale ? std::string("QT_SCALE_FACTOR=") + c.Scale : std::string("QT_SCALE_FACTOR"),
             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
             "QT_AUTO_SCREEN_SCALE_FACTOR"});
        ASSERT_EQ(shown.Exit, 0) << name << ": " << shown.Err;
        std::istringstream said(shown.Out);
        int x, y, width, height, areaX, areaY, areaWidth, areaHeight;
        double ratio;
        ASSERT_TRUE(said >> x >> y >> width >> height >> areaX >> areaY >> areaWidth >>
                    areaHeight >> ratio)
            << name << ": " << shown.Out;
        const QRect frame(x, y, width, height), area(areaX, areaY, areaWidth, areaHeight);
        EXPECT_EQ(frame.size(), QSize(885, 540)) << name;
        EXPECT_EQ(frame.topLeft(), c.Expected)
            << name << ", area " << areaWidth << "x" << areaHeight;
        if (area.width() >= 885 && area.height() >= 540) {
            EXPECT_TRUE(area.contains(frame)) << name;
        }
        // The screen is what the case asked for.
        const double scale = *c.Scale ? std::stod(c.Scale) : 1.0;
        EXPECT_DOUBLE_EQ(ratio, c.Dpr * scale) << name;
        EXPECT_EQ(areaWidth, qRound(c.Width / scale)) << name;
    }
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], ShowOption) == 0) return ShowWindowAndSay(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
