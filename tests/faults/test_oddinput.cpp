// Long and odd input to the files the system reads: very long free lines,
// Ctrl-Z, CR-only and LF-only line ends, empty files.
#include "instance/instancefile.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

const std::string SourcePath = "Data/Data_From_Fendru.txt";
const std::string InstancePath = "Data/Fendru_H_1_Instance_20_10.txt";
// A point count of 200, then records of four values: -50 40 750.25 3 and 60 -10 1200 7.
const std::string DataLine = "200 -50 40 750.25 3 60 -10 1200 7";

// Each call works in a fresh folder with the same parameters, so two results differ only if their
// sources were read differently.
std::string InstanceFrom(const std::string& source) {
    TTestHost host;
    host.WriteFile(SourcePath, source);
    GenerateInstanceFile(host, 20, 10, 1);
    return host.ReadFile(InstancePath);
}

// Lines 6 onwards of an instance file up to the first point line, the
// header line first; and the number of point lines.
std::pair<std::vector<std::string>, std::size_t> HeaderAndRecords(const std::string& instance) {
    std::vector<std::string> lines;
    // Splits at CR LF; anything after the last one is dropped.
    for (std::size_t start = 0, end; (end = instance.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(instance.substr(start, end - start));
    // The first point line is "0 0 ", and it must be present for the ranges below to hold. It
    // closes the returned lines but is not counted: a point count of 3 gives 3.
    const auto zero = std::find(lines.begin(), lines.end(), "0 0 ");
    return {{lines.begin() + 5, zero + 1}, static_cast<std::size_t>(lines.end() - zero - 1)};
}

} // namespace

TEST(LongFreeLines, AreSkippedWhole) {
    const std::string expected = InstanceFrom("a\r\nb\r\nc\r\n" + DataLine + "\r\n");
    // The second length is far beyond any fixed line buffer. A reader that took such a line in
    // pieces would count them as several free lines and start on the data too early.
    for (std::size_t length : {std::size_t{3000}, std::size_t{100'000'000}}) {
        const std::string line(length, 'x');
        // The long line among the free lines: once with CR LF, once with LF alone.
        EXPECT_EQ(InstanceFrom("a\r\n" + line + "\r\nc\r\n" + DataLine + "\r\n"), expected)
            << length;
        EXPECT_EQ(InstanceFrom(line + "\nb\r\n" + line + "\r\n" + DataLine + "\r\n"), expected)
            << length;
    }
}

// The header starts with the point count and the number of records, and each record is written
// with its fourth value first: 3 1 2 3.5 4 gives "3 1 ..." and "4 1 2 3.5". Under LF alone reading
// goes on past the line's end, which adds a second record of zeros. Some literals are split after
// \x1A because a following b or 3 would count as another hex digit.
TEST(OddSourceDataFiles, LineEndsCtrlZAndEmptiness) {
    const struct {
        const char* What;
        std::string Source;
        std::vector<std::string> HeaderAndRecords;
        std::size_t PointLines;
    } cases[] = {
        {"empty file", "", {"0 0 999999 0 0 12067.65", "0 0 "}, 0},
        {"CR alone: one single line, so nothing is left after the three skipped",
         "a\rb\rc\r" + DataLine + "\r",
         {"0 0 999999 0 0 12067.65", "0 0 "},
         0},
        {"LF alone: the lines are skipped, the records run on to the end of the file",
         "a\nb\nc\n2 1 2 3.5 4\n",
         {"2 2 999999 0 0 12067.65", "4 1 2 3.5", "0 0 0 0", "0 0 "},
         2},
        {"Ctrl-Z among the free lines: nothing after it is read",
         "a\r\n\x1A"
         "b\r\nc\r\n" +
             DataLine + "\r\n",
         {"0 0 999999 0 0 12067.65", "0 0 "},
         0},
        {"Ctrl-Z between two records ends the line",
         "a\r\nb\r\nc\r\n3 1 2 3.5 4\x1A 5 6 7.5 8\r\n",
         {"3 1 999999 0 0 12067.65", "4 1 2 3.5", "0 0 "},
         3},
        {"Ctrl-Z within a record: the missing values are 0",
         "a\r\nb\r\nc\r\n3 1 2\x1A"
         "3.5 4\r\n",
         {"3 1 999999 0 0 12067.65", "0 1 2 0", "0 0 "},
         3},
        {"Ctrl-Z right after the point count",
         "a\r\nb\r\nc\r\n4\x1A 1 2 3.5 4\r\n",
         {"4 0 999999 0 0 12067.65", "0 0 "},
         4},
    };
    for (const auto& c : cases) {
        // The point lines follow the count that was read, even where records are missing: a 4 with
        // none after it still gives 4.
        const auto [lines, points] = HeaderAndRecords(InstanceFrom(c.Source));
        EXPECT_EQ(lines, c.HeaderAndRecords) << c.What;
        EXPECT_EQ(points, c.PointLines) << c.What;
    }
}
