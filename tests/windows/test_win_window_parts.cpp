// The parts of the window on Windows that need no window: its title and
// where it opens on a screen that is too small for it.
#include "win32/form1.h"
#include "win32/host.h"

#include <gtest/gtest.h>

using namespace geninst::win32;

TEST(Win32Window, ApplicationTitle) {
    const struct {
        const wchar_t* Path;
        const wchar_t* Title;
    } cases[] = {
        {L"C:\\Geninst\\GENINST.EXE", L"Geninst"},
        {L"C:\\Geninst\\geninst.exe", L"geninst"},
        {L"Z:/tmp/GenInst.test.exe", L"Geninst"}, // cut at the first "."
        {L"D:\\x.y\\ÉTUDE.EXE", L"Étude"},        // the first character as it stands
        {L"GENINST", L"Geninst"},
        {L"C:\\.hidden.exe", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitle(c.Path), c.Title);
}

TEST(Win32Window, FittedPosition) {
    const RECT screen = {0, 0, 1280, 1024};
    const RECT second = {-1024, 100, 0, 868}; // left of the first, lower
    const struct {
        RECT Area;
        int Width, Height;
        POINT Expected;
    } cases[] = {
        {screen, 885, 540, {390, 146}},           // fits where it is stored
        {{0, 0, 1024, 600}, 885, 540, {139, 60}}, // back from the right and the bottom
        {{0, 0, 800, 500}, 885, 540, {0, 0}},     // larger: at the top-left corner
        {second, 885, 540, {-885, 146}},          {{0, 0, 1280, 1024}, 1328, 810, {0, 146}},
    };
    for (const auto& c : cases) {
        const POINT place = FittedPosition({390, 146}, c.Width, c.Height, c.Area);
        EXPECT_EQ(place.x, c.Expected.x) << c.Width << " x " << c.Height;
        EXPECT_EQ(place.y, c.Expected.y) << c.Width << " x " << c.Height;
    }
}
