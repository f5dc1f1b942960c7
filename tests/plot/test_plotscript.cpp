// "genere.plt", byte for byte, and its failures.
#include "base/failures.h"
#include "plot/plotscript.h"
#include "support/disk_faults.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace geninst;
using geninst::testing::IOFailureOf;
using geninst::testing::TTestHost;

namespace {

// The script as lines; every line, the last too, is ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Only the folder and the title vary. The folder is put directly before the file names, so it must
// end with a slash. The escape \xE9 ends where it should because the "m" after it is not a
// hexadecimal digit.
std::string ExpectedInstanceScript(const std::string& tmp, const std::string& title) {
    return Lines({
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
        "# titre du sch\xE9ma",
        "set title \"" + title + "\"",
        "show title",
        "plot \"" + tmp + "Data.dat\"",
        "set terminal emf",
        "set output \"" + tmp + "courbe.emf\"",
        "plot [-300:300] [-300:300]  \"Data.dat\"",
        "set terminal png small",
        "set output \"" + tmp + "courbe.png\"",
        "plot [-300:300] [-300:300]  \"Data.dat\"",
        "set terminal gif small size 640,480 \\",
        "xffffff x000000 x404040 \\",
        "xff0000 xffa500 x66cdaa xcdb5cd \\",
        "xadd8e6 x0000ff xdda0dd x9500d3",
        "set output \"" + tmp + "courbe.gif\"",
        "plot [-300:300] [-300:300]  \"data.dat\"",
        "pause -1 \"Press OK when ready\"",
    });
}

// Differs from the instance's script in the pictures' names, Solution for courbe, and in "with
// lines" on all four plot commands. It is spelled out in full, so that a slip in one expected text
// cannot carry over into the other.
std::string ExpectedSolutionScript(const std::string& tmp, const std::string& title) {
    return Lines({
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
        "# titre du sch\xE9ma",
        "set title \"" + title + "\"",
        "show title",
        "plot \"" + tmp + "Data.dat\" with lines",
        "set terminal emf",
        "set output \"" + tmp + "Solution.emf\"",
        "plot [-300:300] [-300:300]  \"Data.dat\" with lines",
        "set terminal png small",
        "set output \"" + tmp + "Solution.png\"",
        "plot [-300:300] [-300:300]  \"Data.dat\" with lines",
        "set terminal gif small size 640,480 \\",
        "xffffff x000000 x404040 \\",
        "xff0000 xffa500 x66cdaa xcdb5cd \\",
        "xadd8e6 x0000ff xdda0dd x9500d3",
        "set output \"" + tmp + "Solution.gif\"",
        "plot [-300:300] [-300:300]  \"data.dat\" with lines",
        "pause -1 \"Press OK when ready\"",
    });
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // Each step skips the two bytes of the line end. For "a\r\nb\r\n" the ends are found at 1 and
    // 4, and begin moves to 3 and then 6, the text's size.
    for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        lines.push_back(text.substr(begin, end - begin));
    // Text after the last CR LF is not added to the lines, so it is reported here; otherwise a
    // script with an unfinished last line would pass unnoticed.
    EXPECT_EQ(begin, text.size()) << "bytes after the last line end";
    return lines;
}

} // namespace

TEST(PlotScript, BothVariantsByteForByte) {
    TTestHost host;
    const std::string tmp = host.PathOf("tmp/");
    WritePlotScript(TPlotVariant::Instance, "Une instance avec A=20 B=10", tmp);
    EXPECT_EQ(host.ReadFile("tmp/genere.plt"),
              ExpectedInstanceScript(tmp, "Une instance avec A=20 B=10"));
    // Goes to the same genere.plt, so the instance's script has to be read before this call.
    WritePlotScript(TPlotVariant::Solution, "Une solution pour A=20 B=10", tmp);
    EXPECT_EQ(host.ReadFile("tmp/genere.plt"),
              ExpectedSolutionScript(tmp, "Une solution pour A=20 B=10"));
}

// Checks the format by itself, without the expected scripts above, so an error made both there and
// in the writer would still show.
TEST(PlotScript, TwentyNineCrLfLinesWithTheSingleByteE9InLine13) {
    TTestHost host;
    for (TPlotVariant variant : {TPlotVariant::Instance, TPlotVariant::Solution}) {
        WritePlotScript(variant, "t", host.PathOf("tmp/"));
        const std::string text = host.ReadFile("tmp/genere.plt");
        const std::vector<std::string> lines = SplitCrLf(text);
        // Asserted, not merely expected, because lines[12] is read below.
        ASSERT_EQ(lines.size(), 29u);
        // The text was split at CR LF, so a line feed still inside a line is one without its
        // carriage return.
        for (const std::string& line : lines)
            EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(lines[12], "# titre du sch\xE9ma");
        EXPECT_EQ(text.find("\xC3\xA9"), std::string::npos) << "UTF-8 instead of one byte";
        // The unsigned type matters: as a signed char, 0xE9 is -23, and every byte above 0x7F
        // would pass as smaller than 0x80.
        for (unsigned char c : text)
            EXPECT_TRUE(c < 0x80 || c == 0xE9);
    }
}

TEST(PlotScript, FolderGoesInUnalteredAndASecondScriptReplacesTheFirst) {
    // The folder's literal is split after \xA9 because the "e" that follows is a hexadecimal digit
    // and would be read as part of the escape.
    TTestHost host;
    // Blanks and non-ASCII letters stand inside the double quotes as they are.
    const std::string folder = host.PathOf("mes donn\xC3\xA9"
                                           "es/");
    std::filesystem::create_directory(geninst::testing::Utf8Path(folder));
    // The longer script comes first: "with lines" and the longer picture names make it 49 bytes
    // longer than the next one, so a file that was not cut short would keep a tail.
    WritePlotScript(TPlotVariant::Solution, "Une solution pour A=40 B=6", folder);
    WritePlotScript(TPlotVariant::Instance, "Une instance avec A=36 B=10", folder);
    // Binary mode, since text mode on Windows would turn CR LF into a single line feed and hide
    // the line ends.
    std::ifstream in(geninst::testing::Utf8Path(folder + "genere.plt"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), ExpectedInstanceScript(folder, "Une instance avec A=36 B=10"));
}

TEST(PlotScript, FailuresRaiseTheIOFailureOfTheFile) {
    TTestHost host;
    std::filesystem::create_directory(host.PathOf("tmp/genere.plt")); // unwritable, even by root
    std::filesystem::create_directory(host.PathOf("full"));
    // Stays alive until the test ends, so the fault on this path is still in force when the loop
    // reaches its case.
    const geninst::testing::TFullDisk full(host.PathOf("full/genere.plt"));
    const struct {
        std::string Folder;
        int32_t Code;
        std::string Message;
    } cases[] = {
        {host.PathOf("missing/"), 3, "Nom de fichier incorrect"},
        {host.PathOf("tmp/"), 5, "Accès au fichier refusé"},
        {host.PathOf("full/"), 28, "Erreur E/S 28"}, // a full disk keeps the system's number
    };
    for (const auto& c : cases) {
        // The full disk can be played only where DiskFaults is true; elsewhere that case is left
        // out and the other two still run.
        if (c.Code == 28 && !geninst::testing::DiskFaults) continue;
        const auto failure =
            IOFailureOf([&] { WritePlotScript(TPlotVariant::Instance, "t", c.Folder); });
        // Asserted because the next lines dereference the failure.
        ASSERT_TRUE(failure) << c.Folder;
        EXPECT_EQ(failure->Code, c.Code) << c.Folder;
        EXPECT_EQ(failure->Message, c.Message) << c.Folder;
    }
    // The failed write must not have removed or replaced the folder that stood at the script's
    // name.
    EXPECT_TRUE(std::filesystem::is_directory(host.PathOf("tmp/genere.plt")));
}
