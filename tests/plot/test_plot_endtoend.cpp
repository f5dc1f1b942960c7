// The instance and solution commands of geninst-cli through the real
// gnuplot, without a display, and their failures as the command line says them.
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace geninst;
using geninst::testing::LastLines;
using geninst::testing::RunProgram;
using geninst::testing::TProgramFolder;
using geninst::testing::TProgramResult;
using geninst::testing::TTestHost;
using geninst::testing::WaitUntil;
namespace fs = std::filesystem;

namespace {

uint32_t BigEndian32(const std::string& b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}
uint32_t LittleEndian32(const std::string& b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint32_t LittleEndian16(const std::string& b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

struct TSize {
    uint32_t Width = 0;
    uint32_t Height = 0;
    bool operator==(const TSize&) const = default;
};

// A whole PNG: signature, IHDR first, IEND last; its size from IHDR.
std::optional<TSize> PngSize(const std::string& b) {
    if (b.size() < 45 || b.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 || b.compare(12, 4, "IHDR") ||
        b.compare(b.size() - 8, 4, "IEND"))
        return std::nullopt;
    return TSize{BigEndian32(b, 16), BigEndian32(b, 20)};
}

// A whole GIF: header, logical screen size, the trailer byte at the end.
std::optional<TSize> GifSize(const std::string& b) {
    if (b.size() < 14 || (b.compare(0, 6, "GIF87a") && b.compare(0, 6, "GIF89a")) ||
        b.back() != '\x3B')
        return std::nullopt;
    return TSize{LittleEndian16(b, 6), LittleEndian16(b, 8)};
}

// A whole EMF: records from the header (with its signature and the file's
// size) to the end-of-file record, each one's size leading to the next.
// Gives how many line segments (EMR_LINETO) it draws.
std::optional<long> EmfLineSegments(const std::string& b) {
    constexpr uint32_t Header = 1, EndOfFile = 14, LineTo = 54;
    if (b.size() < 108 || LittleEndian32(b, 0) != Header || b.compare(40, 4, " EMF") != 0 ||
        LittleEndian32(b, 48) != b.size())
        return std::nullopt;
    long segments = 0;
    for (std::size_t at = 0; at + 8 <= b.size();) {
        const uint32_t type = LittleEndian32(b, at), size = LittleEndian32(b, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > b.size()) return std::nullopt;
        if (type == LineTo) ++segments;
        at += size;
        if (type == EndOfFile) return at == b.size() ? std::optional(segments) : std::nullopt;
    }
    return std::nullopt;
}

// How many pixels of each colour ("#RRGGBB") a picture has.
std::map<std::string, long> ColourCounts(const std::string& picture) {
    const auto result =
        RunProgram({"/usr/bin/convert", picture, "-format", "%c", "histogram:info:-"}, "/");
    EXPECT_EQ(result.Exit, 0) << "ImageMagick (scripts/setup installs it): " << result.Err;
    std::map<std::string, long> counts;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) counts[line.substr(hash, 7)] += std::stol(line);
    }
    return counts;
}

// Pixels that are neither the white background nor the black of the border,
// tics and texts: the points or the lines.
long DrawnPixels(const std::string& picture) {
    long drawn = 0;
    for (const auto& [colour, count] : ColourCounts(picture))
        if (colour != "#FFFFFF" && colour != "#000000") drawn += count;
    return drawn;
}

// `segments`: more line segments than the border and the tics take, which
// only the points (two strokes each) or the lines between them give. The
// command has returned: the pictures are complete already.
void ExpectPicturesDrawn(const TProgramFolder& folder, const std::string& name, long segments) {
    const std::string tmp = "tmp/" + name;
    const TSize vga{640, 480};
    for (const char* extension : {".gif", ".png", ".emf"})
        ASSERT_TRUE(folder.Exists(tmp + extension)) << name << extension;
    EXPECT_GT(EmfLineSegments(folder.ReadFile(tmp + ".emf")).value_or(0), segments) << name;
    EXPECT_EQ(PngSize(folder.ReadFile(tmp + ".png")), vga);
    EXPECT_EQ(GifSize(folder.ReadFile(tmp + ".gif")), vga);
    EXPECT_GT(DrawnPixels(folder.PathOf(tmp + ".png")), 1000) << name << ".png";
    // The GIF's first plot colour is the script's red.
    EXPECT_GT(ColourCounts(folder.PathOf(tmp + ".gif"))["#FF0000"], 1000) << name << ".gif";
}

// A folder on PATH in place of the system's, with a `gnuplot` of its own.
class TFakeGnuplot {
public:
    explicit TFakeGnuplot(const std::string& script) {
        if (!script.empty()) {
            std::ofstream(Folder_.Path() + "gnuplot") << "#!/bin/sh\n" << script;
            fs::permissions(Folder_.Path() + "gnuplot", fs::perms::owner_all);
        }
    }
    std::string PathVariable() const { return "PATH=" + Folder_.Path(); }

private:
    geninst::testing::TTempFolder Folder_;
};

} // namespace

TEST(PlotEndToEnd, InstanceAndSolutionPicturesThroughGnuplot) {
    TProgramFolder folder;
    const TProgramResult instance = folder.Cli({"instance", "H1"});
    ASSERT_EQ(instance.Exit, 0) << instance.Err;
    EXPECT_EQ(instance.Out, folder.PathOf("tmp/courbe.emf\n") + folder.PathOf("tmp/courbe.png\n") +
                                folder.PathOf("tmp/courbe.gif\n"));
    ExpectPicturesDrawn(folder, "courbe", 2 * 201); // 201 points

    const TProgramResult solution = folder.Cli({"solution", "--a", "20", "--b", "10"});
    ASSERT_EQ(solution.Exit, 0) << solution.Err;
    ExpectPicturesDrawn(folder, "Solution", 109); // 110 points in a row
    // The lines between the points cover far more than the points alone.
    EXPECT_GT(DrawnPixels(folder.PathOf("tmp/Solution.png")),
              DrawnPixels(folder.PathOf("tmp/courbe.png")));
    EXPECT_EQ(folder.ReadFile("tmp/Data.dat").substr(0, 10), "0 0\r\n30 0\r");
}

TEST(PlotEndToEnd, BackToBackCommandsEachGetTheirOwnPictures) {
    // What each command draws alone, each in a folder of its own.
    const std::vector<std::vector<std::string>> commands = {{"instance", "H3"},
                                                            {"solution", "H1"},
                                                            {"instance", "H1"},
                                                            {"solution", "--a", "7", "--b", "3"}};
    const auto picture = [](const std::vector<std::string>& command) {
        return std::string(command[0] == "instance" ? "tmp/courbe" : "tmp/Solution");
    };
    std::vector<std::string> alone;
    for (const auto& command : commands) {
        TProgramFolder folder;
        ASSERT_EQ(folder.Cli(command).Exit, 0);
        alone.push_back(folder.ReadFile(picture(command) + ".png") +
                        folder.ReadFile(picture(command) + ".gif"));
    }
    EXPECT_NE(alone[0], alone[2]) << "the pictures tell the instances apart";
    EXPECT_NE(alone[1], alone[3]) << "the titles tell the solutions apart";
    // One after the other in one folder, each picture taken as its command returns.
    TProgramFolder folder;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const TProgramResult result = folder.Cli(commands[i]);
        ASSERT_EQ(result.Exit, 0) << result.Err;
        EXPECT_EQ(folder.ReadFile(picture(commands[i]) + ".png") +
                      folder.ReadFile(picture(commands[i]) + ".gif"),
                  alone[i])
            << ::testing::PrintToString(commands[i]);
    }
}

TEST(PlotEndToEnd, FrontEndOrGnuplotThatFailsIsAFailureAndTheFilesStay) {
    const TFakeGnuplot none(""), failing("echo 'gnuplot: something broke' >&2\nexit 1\n");
    const struct {
        const char* Case;
        bool WithFrontEnd;
        std::vector<std::string> Arguments;
        std::string Path;     // PATH for the front end; empty: the system's
        std::string LastLine; // of standard error; the front end's path stands for %s
    } cases[] = {
        {"no front end",
         false,
         {"instance", "h2"},
         "",
         "geninst-cli: the gnuplot front end %s could not be started (No such file or "
         "directory); the plot commands need it as gnuplot/bin/wgnuplot in the program folder: "
         "use the program folder that the build lays out, or give --folder one that has it"},
        {"no front end, not waiting",
         false,
         {"solution", "H1", "--no-wait"},
         "",
         "geninst-cli: the gnuplot front end %s could not be started (No such file or "
         "directory); the plot commands need it as gnuplot/bin/wgnuplot in the program folder: "
         "use the program folder that the build lays out, or give --folder one that has it"},
        {"no gnuplot on PATH",
         true,
         {"instance", "h2"},
         none.PathVariable(),
         "geninst-cli: %s found no gnuplot to run (exit status 127), so no picture was written: "
         "install gnuplot 5 on PATH (Debian: apt-get install gnuplot-nox, or gnuplot-qt for the "
         "screen plot)"},
        {"gnuplot fails",
         true,
         {"instance", "h2"},
         failing.PathVariable(),
         "geninst-cli: gnuplot failed on %tgenere.plt (%s exit status 1; gnuplot's messages are "
         "above), so the pictures may be missing or incomplete: check the gnuplot installation"},
    };
    for (const auto& c : cases) {
        TProgramFolder folder(c.WithFrontEnd);
        std::vector<std::string> environment;
        if (!c.Path.empty()) environment.push_back(c.Path);
        const TProgramResult result = folder.Cli(c.Arguments, environment);
        std::string expected = c.LastLine;
        expected.replace(expected.find("%s"), 2, folder.PathOf("gnuplot/bin/wgnuplot"));
        if (const std::size_t tmp = expected.find("%t"); tmp != std::string::npos)
            expected.replace(tmp, 2, folder.PathOf("tmp/"));
        EXPECT_EQ(result.Exit, 1) << c.Case;
        EXPECT_EQ(LastLines(result.Err, 1), std::vector{expected}) << c.Case;
        EXPECT_EQ(result.Out, "") << c.Case << ": no pictures to name";
        const std::string data = folder.ReadFile("tmp/Data.dat");
        EXPECT_TRUE(c.Arguments[0] == "solution" || data.ends_with("177.7839 -28.1582 ")) << c.Case;
        EXPECT_TRUE(folder.ReadFile("tmp/genere.plt").ends_with("\"Press OK when ready\"\r\n"))
            << c.Case;
    }
    // gnuplot's own messages come before the command's line.
    TProgramFolder folder;
    const TProgramResult result = folder.Cli({"instance", "H1"}, {failing.PathVariable()});
    EXPECT_TRUE(result.Err.starts_with("gnuplot: something broke\n")) << result.Err;
}

TEST(PlotEndToEnd, NoWaitReturnsBeforeTheFrontEndHasEnded) {
    TProgramFolder folder(false);
    folder.UseSlowFrontEnd();
    TProgramResult result = folder.Cli({"instance", "H1", "--no-wait"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_FALSE(folder.Exists("tmp/ended"));
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists("tmp/ended"); }));
    fs::remove(folder.PathOf("tmp/ended"));
    result = folder.Cli({"instance", "H1"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_TRUE(folder.Exists("tmp/ended")) << "by default the command waits";
}

TEST(PlotEndToEnd, CommandLineFailuresAndUsage) {
    TProgramFolder folder(false);
    fs::remove(folder.PathOf("Solution/Solution.txt"));
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Err; // the start of standard error
    } cases[] = {
        {{"solution", "H1"}, 1, "Fichier introuvable.\n"},
        {{"instance", "H6"}, 2, "geninst-cli: unknown preset 'H6' (H1 to H5)\n"},
        {{"solution"}, 2, "geninst-cli: give a preset name, or both --a and --b\n"},
    };
    for (const auto& c : cases) {
        const TProgramResult result = folder.Cli(c.Arguments);
        EXPECT_EQ(result.Exit, c.Exit) << c.Arguments[0] << " " << result.Err;
        // A failure's text is the last line, wrong usage says its cause first.
        EXPECT_TRUE(c.Exit == 1 ? result.Err.ends_with(c.Err) : result.Err.starts_with(c.Err))
            << result.Err;
    }
}

TEST(PlotEndToEnd, FolderWithABackquoteIsRefusedAndNoScriptIsWritten) {
    TTestHost host;
    const std::string folder = host.PathOf("x`touch pwned`/");
    for (const char* sub : {"tmp", "Solution", "gnuplot/bin"})
        fs::create_directories(folder + sub);
    fs::create_symlink(GENINST_FRONTEND, folder + "gnuplot/bin/wgnuplot");
    for (const char* command : {"instance", "solution"}) {
        const auto result =
            RunProgram({GENINST_CLI, "--folder", folder, command, "H1"}, folder, {"DISPLAY"});
        EXPECT_EQ(result.Exit, 1);
        EXPECT_EQ(result.Err, "geninst-cli: " + folder +
                                  "tmp/: the program folder's path holds a backquote, a double "
                                  "quote or a control character, which the plot script cannot "
                                  "take: move or rename the folder\n"
                                  "Caractère interdit dans le chemin du dossier tmp.\n");
        EXPECT_TRUE(fs::is_empty(folder + "tmp"));
    }
    EXPECT_FALSE(fs::exists(folder + "pwned"));
    // The point set is checked before the folder.
    const auto result =
        RunProgram({GENINST_CLI, "--folder", folder, "instance", "--a", "30", "--b", "20"}, folder,
                   {"DISPLAY"});
    EXPECT_EQ(result.Exit, 1);
    EXPECT_TRUE(result.Err.ends_with("\nInstance hors limites : A=30 B=20 (au plus 500 points)\n"))
        << result.Err;
}
