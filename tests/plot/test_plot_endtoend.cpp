// The instance and solution commands of geninst-cli through the real
// gnuplot, without a display, and their failures as the command line says them.
#include "platform/filelock.h"
#include "platform/programstart.h"
#include "support/cli_run.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

using namespace geninst;
using geninst::testing::LastLines;
using geninst::testing::RootFolder;
using geninst::testing::RunCommandLine;
using geninst::testing::RunProgram;
using geninst::testing::TProgramFolder;
using geninst::testing::TProgramResult;
using geninst::testing::TTestHost;
using geninst::testing::WaitUntil;
using geninst::testing::WholePictureShellFunction;
namespace fs = std::filesystem;

namespace {

// PNG stores its numbers with the most significant byte first, so the bytes 00 00 02 80 give 0x280
// = 640. Each char goes through uint8_t before it is widened: where char is signed, a byte of 0x80
// or more would otherwise spread its sign over the higher bits. operator[] checks no range, so the
// caller makes sure that `at + 3` lies inside the string.
uint32_t BigEndian32(const std::string& b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}
// EMF stores its numbers the other way round, least significant byte first: 6C 00 00 00 reads as
// 108. The same rule on `at + 3` holds as for BigEndian32.
uint32_t LittleEndian32(const std::string& b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
// GIF keeps its screen size in two bytes: 80 02 gives 0x0280 = 640. The result is widened to 32
// bits so that it goes into TSize without a narrowing conversion.
uint32_t LittleEndian16(const std::string& b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

// The defaulted comparison lets a test compare the optional from PngSize or GifSize directly with
// a plain TSize. An empty optional equals no size, so a broken picture and one of the wrong size
// fail at the same check.
struct TSize {
    uint32_t Width = 0;
    uint32_t Height = 0;
    bool operator==(const TSize&) const = default;
};

// A whole PNG: signature, IHDR first, IEND last; its size from IHDR.
std::optional<TSize> PngSize(const std::string& b) {
    // 45 bytes are the least a PNG can have here: 8 of signature, 25 of the IHDR chunk and 12 of
    // the IEND chunk. The length is tested first, which keeps the later offsets inside the string.
    // A chunk ends with a 4-byte type and a 4-byte checksum when it has no data, so IEND's type
    // starts 8 bytes before the end. compare() gives nonzero for a difference.
    if (b.size() < 45 || b.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 || b.compare(12, 4, "IHDR") ||
        b.compare(b.size() - 8, 4, "IEND"))
        return std::nullopt;
    // IHDR's data start at byte 16, after the signature (8), the chunk's length (4) and its type
    // (4); the width comes first and the height 4 bytes later.
    return TSize{BigEndian32(b, 16), BigEndian32(b, 20)};
}

// A whole GIF: header, logical screen size, the trailer byte at the end.
std::optional<TSize> GifSize(const std::string& b) {
    // 14 bytes are the 6 of the header, the 7 of the logical screen descriptor and the trailer.
    // The two compares are joined by && because each is nonzero on a difference: the header is
    // refused when it is neither of the two versions.
    if (b.size() < 14 || (b.compare(0, 6, "GIF87a") && b.compare(0, 6, "GIF89a")) ||
        b.back() != '\x3B')
        return std::nullopt;
    // The logical screen descriptor follows the 6-byte header directly, so the width stands at 6
    // and the height at 8.
    return TSize{LittleEndian16(b, 6), LittleEndian16(b, 8)};
}

// A whole EMF: records from the header (with its signature and the file's
// size) to the end-of-file record, each one's size leading to the next.
// Gives how many line segments (EMR_LINETO) it draws.
std::optional<long> EmfLineSegments(const std::string& b) {
    constexpr uint32_t Header = 1, EndOfFile = 14, LineTo = 54;
    // The length test comes first because the reads after it go up to byte 51. The size the header
    // states at byte 48 must equal the real one, so a file that lost its tail is refused here,
    // before its records are walked.
    if (b.size() < 108 || LittleEndian32(b, 0) != Header || b.compare(40, 4, " EMF") != 0 ||
        LittleEndian32(b, 48) != b.size())
        return std::nullopt;
    long segments = 0;
    // Each pass needs the 8 bytes of a record's type and size. `at` starts at 0 because the header
    // is itself a record, whose size leads to the second one.
    for (std::size_t at = 0; at + 8 <= b.size();) {
        const uint32_t type = LittleEndian32(b, at), size = LittleEndian32(b, at + 4);
        // A size below 8 could not hold the record's own type and size, and a size of 0 would keep
        // the loop on the same record for ever. EMF records are whole multiples of 4 bytes, and a
        // record that reaches past the end means a cut file.
        if (size < 8 || size % 4 != 0 || at + size > b.size()) return std::nullopt;
        if (type == LineTo) ++segments;
        at += size;
        // The end-of-file record has to finish exactly at the end of the string: bytes after it
        // make the file invalid, however many segments were counted before.
        if (type == EndOfFile) return at == b.size() ? std::optional(segments) : std::nullopt;
    }
    // Reached when the records run out, or fewer than 8 bytes are left, before an end-of-file
    // record was seen.
    return std::nullopt;
}

// How many pixels of each colour ("#RRGGBB") a picture has.
std::map<std::string, long> ColourCounts(const std::string& picture) {
    // ImageMagick prints one line for each colour, with the pixel count first and the colour as a
    // hex code further on. The program is named by its full path, so PATH plays no part in finding
    // it.
    const auto result =
        RunProgram({"/usr/bin/convert", picture, "-format", "%c", "histogram:info:-"}, "/");
    // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot stand in a
    // function that returns a map. When convert fails without output the map stays empty, and the
    // callers' minimum pixel counts then fail too.
    EXPECT_EQ(result.Exit, 0) << "ImageMagick (scripts/setup installs it): " << result.Err;
    std::map<std::string, long> counts;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        // For a line such as "  1234: (255,0,0) #FF0000 red", stol skips the blanks and stops at
        // the colon, giving 1234, and the key is the 7 characters from the hash on. Counts are
        // added up, because colours that differ only in digits after those, such as an alpha
        // value, share one key. Lines without a hash are passed over.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) counts[line.substr(hash, 7)] += std::stol(line);
    }
    return counts;
}

// Pixels that are neither the white background nor the black of the border,
// tics and texts: the points or the lines.
long DrawnPixels(const std::string& picture) {
    // Just the two exact colours are left out. A shade in between, such as the grey edge of a
    // smoothed letter, counts as drawn, which is why the tests use rough minimums and comparisons
    // and no exact number.
    long drawn = 0;
    for (const auto& [colour, count] : ColourCounts(picture))
        if (colour != "#FFFFFF" && colour != "#000000") drawn += count;
    return drawn;
}

// `segments`: more line segments than the border and the tics take, which
// only the points (two strokes each) or the lines between them give. The
// command has returned: the pictures are complete already.
void ExpectPicturesDrawn(const TProgramFolder& folder, const std::string& name, long segments) {
    // The helper is handed the picture's base name, "courbe" or "Solution", which the plot
    // commands use in the program folder's tmp/.
    const std::string tmp = "tmp/" + name;
    const TSize vga{640, 480};
    // A picture that is not there ends this helper, so that the checks below do not try to read
    // it. ASSERT leaves just the function it stands in: the test that called goes on with its next
    // statement.
    for (const char* extension : {".gif", ".png", ".emf"})
        ASSERT_TRUE(folder.Exists(tmp + extension)) << name << extension;
    // An EMF that is not whole counts as 0 segments and so fails the comparison. The bound is
    // strict: with 402 given, 403 segments are the least that pass.
    EXPECT_GT(EmfLineSegments(folder.ReadFile(tmp + ".emf")).value_or(0), segments) << name;
    EXPECT_EQ(PngSize(folder.ReadFile(tmp + ".png")), vga);
    EXPECT_EQ(GifSize(folder.ReadFile(tmp + ".gif")), vga);
    // The PNG is asked for coloured pixels of whatever shade, the GIF below for one exact colour.
    // Both limits are low against the 307200 pixels of a 640 by 480 picture.
    EXPECT_GT(DrawnPixels(folder.PathOf(tmp + ".png")), 1000) << name << ".png";
    // The GIF's first plot colour is the script's red.
    EXPECT_GT(ColourCounts(folder.PathOf(tmp + ".gif"))["#FF0000"], 1000) << name << ".gif";
}

// Whether anything under `folder` bears the name `name`.
bool Holds(const std::string& folder, const std::string& name) {
    // The whole last part of each path is compared. A folder called "x`touch MARK`x" therefore
    // does not count as MARK, although its name contains it; the injection tests below depend on
    // that.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == name) return true;
    return false;
}

// A folder on PATH in place of the system's, with a `gnuplot` of its own.
class TFakeGnuplot {
public:
    // An empty script creates no file at all, which gives a PATH on which no gnuplot can be found.
    // The temporary stream is closed at the end of its statement, before the permissions are set
    // and before the script can be run.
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
    // H1 is the instance with A=20 and B=10, so this plot and the solution below, which gives --a
    // 20 --b 10, show the same points and can be compared.
    const TProgramResult instance = folder.Cli({"instance", "H1"});
    ASSERT_EQ(instance.Exit, 0) << instance.Err;
    EXPECT_EQ(instance.Err, "") << "gnuplot's title echo is not shown";
    // The command prints the full path of each picture, one on a line, in the order EMF, PNG, GIF;
    // the other tests in this group expect the same order.
    EXPECT_EQ(instance.Out, folder.PathOf("tmp/courbe.emf\n") + folder.PathOf("tmp/courbe.png\n") +
                                folder.PathOf("tmp/courbe.gif\n"));
    // 20 times 10 customers and the depot make 201 points. With two strokes for each, the EMF must
    // hold more than 402 line segments.
    ExpectPicturesDrawn(folder, "courbe", 2 * 201); // 201 points

    // The same folder is used again. The solution writes pictures under another name, so
    // courbe.png from the first command is still there for the comparison of pixels below.
    const TProgramResult solution = folder.Cli({"solution", "--a", "20", "--b", "10"});
    ASSERT_EQ(solution.Exit, 0) << solution.Err;
    EXPECT_EQ(solution.Err, "");
    // A line through 110 points has 109 segments; the border and the tics must bring the count
    // above that.
    ExpectPicturesDrawn(folder, "Solution", 109); // 110 points in a row
    // The lines between the points cover far more than the points alone.
    EXPECT_GT(DrawnPixels(folder.PathOf("tmp/Solution.png")),
              DrawnPixels(folder.PathOf("tmp/courbe.png")));
    // The 10 characters are the first point, "0 0" with CR LF, and the second, "30 0" with its CR.
    // They pin both the start of the data and the line ending in use.
    EXPECT_EQ(folder.ReadFile("tmp/Data.dat").substr(0, 10), "0 0\r\n30 0\r");
}

TEST(PlotEndToEnd, BackToBackCommandsEachGetTheirOwnPictures) {
    // What each command draws alone, each in a folder of its own.
    const std::vector<std::vector<std::string>> commands = {{"instance", "H3"},
                                                            {"solution", "H1"},
                                                            {"instance", "H1"},
                                                            {"solution", "--a", "7", "--b", "3"}};
    // Maps a command to the base name of its pictures. Two instance commands, or two solution
    // commands, in one folder thus write over each other's files.
    const auto picture = [](const std::vector<std::string>& command) {
        return std::string(command[0] == "instance" ? "tmp/courbe" : "tmp/Solution");
    };
    // Entry i belongs to command i. PNG and GIF are joined into one string, so a difference in
    // either shows. The comparison is byte for byte, which needs gnuplot to draw the same data
    // identically on each run.
    std::vector<std::string> alone;
    for (const auto& command : commands) {
        TProgramFolder folder;
        ASSERT_EQ(folder.Cli(command).Exit, 0);
        alone.push_back(folder.ReadFile(picture(command) + ".png") +
                        folder.ReadFile(picture(command) + ".gif"));
    }
    // These two checks give the loop below its meaning: if different commands drew equal pictures,
    // one left over from an earlier command would pass as the new one.
    EXPECT_NE(alone[0], alone[2]) << "the pictures tell the instances apart";
    EXPECT_NE(alone[1], alone[3]) << "the titles tell the solutions apart";
    // One after the other in one folder, each picture taken as its command returns.
    TProgramFolder folder;
    // By the third command tmp/courbe.* already exists from the first, and by the fourth
    // tmp/Solution.* from the second. A command that returned before its pictures were replaced
    // would be caught with the older ones.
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
    const TFakeGnuplot none(""), failing("echo 'gnuplot: something broke' >&2\nexit 1\n"),
        killing("kill -9 $PPID\n"); // the front end, whose child gnuplot is
    // In these texts %t stands for the program folder's tmp/ as well. Each kind of mark is
    // replaced once, at its first place, so a text may hold each of them only one time.
    const struct {
        const char* Case;
        bool WithFrontEnd;
        std::vector<std::string> Arguments;
        std::string Path;     // PATH for the front end; empty: the system's
        std::string LastLine; // of standard error; the front end's path stands for %s,
                              // the PATH given for %p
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
        // Said before the front end is started, as its own message says it.
        {"no gnuplot on PATH",
         true,
         {"instance", "h2"},
         none.PathVariable(),
         "geninst-cli: Geninst found no gnuplot on %p: install gnuplot 5 on PATH (Debian: apt-get "
         "install gnuplot-qt on a desktop, which also shows the plot on screen, or gnuplot-nox on "
         "a server, for the pictures alone)"},
        {"no gnuplot on PATH, not waiting",
         true,
         {"solution", "H1", "--no-wait"},
         none.PathVariable(),
         "geninst-cli: Geninst found no gnuplot on %p: install gnuplot 5 on PATH (Debian: apt-get "
         "install gnuplot-qt on a desktop, which also shows the plot on screen, or gnuplot-nox on "
         "a server, for the pictures alone)"},
        {"gnuplot fails",
         true,
         {"instance", "h2"},
         failing.PathVariable(),
         "geninst-cli: gnuplot failed on %tgenere.plt (%s exit status 1; gnuplot's messages are "
         "above), so the pictures may be missing or incomplete: check the gnuplot installation"},
        {"the front end killed",
         true,
         {"instance", "h2"},
         killing.PathVariable(),
         "geninst-cli: %s was ended by signal 9, so the pictures in %t may be missing or "
         "incomplete"},
    };
    for (const auto& c : cases) {
        TProgramFolder folder(c.WithFrontEnd);
        std::vector<std::string> environment;
        // An empty Path adds nothing to the environment. Passing "PATH=" instead would set an
        // empty search path, which is a different case.
        if (!c.Path.empty()) environment.push_back(c.Path);
        const TProgramResult result = folder.CliProcess(c.Arguments, environment);
        std::string expected = c.LastLine;
        if (const std::size_t at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, folder.PathOf("gnuplot/bin/wgnuplot"));
        if (const std::size_t tmp = expected.find("%t"); tmp != std::string::npos)
            expected.replace(tmp, 2, folder.PathOf("tmp/"));
        if (const std::size_t at = expected.find("%p"); at != std::string::npos)
            expected.replace(at, 2, c.Path);
        EXPECT_EQ(result.Exit, 1) << c.Case;
        // Only the last line is compared, as gnuplot's or the front end's messages may stand above
        // it.
        EXPECT_EQ(LastLines(result.Err, 1), std::vector{expected}) << c.Case;
        EXPECT_EQ(result.Out, "") << c.Case << ": no pictures to name";
        // A failed plot leaves its data behind. The ending expected here is that of H2, which
        // every instance case in the table uses; a case with another preset would need its own
        // ending. For solution commands the data are not compared.
        const std::string data = folder.ReadFile("tmp/Data.dat");
        EXPECT_TRUE(c.Arguments[0] == "solution" || data.ends_with("177.7839 -28.1582 ")) << c.Case;
        // The script must be complete down to its last line, line ending included, even when
        // nothing could run it.
        EXPECT_TRUE(folder.ReadFile("tmp/genere.plt").ends_with("\"Press OK when ready\"\r\n"))
            << c.Case;
    }
    // gnuplot's own messages come before the command's line.
    TProgramFolder folder;
    const TProgramResult result = folder.CliProcess({"instance", "H1"}, {failing.PathVariable()});
    EXPECT_TRUE(result.Err.starts_with("gnuplot: something broke\n")) << result.Err;
}

TEST(PlotEndToEnd, PicturesThatGnuplotDidNotWriteWholeAreAFailure) {
    // The real gnuplot with every write failing, as on a full disk: a file
    // size limit of 0 whose signal is ignored, so that each write fails
    // (EFBIG in place of ENOSPC). gnuplot does not check its writes and ends
    // well, leaving empty pictures.
    const std::string gnuplot = FindProgramOnPath("gnuplot");
    ASSERT_FALSE(gnuplot.empty());
    // An ignored signal and a file size limit both survive exec, so they still apply once the
    // shell has become gnuplot. Without the trap the signal would end gnuplot, and the test would
    // see a killed program in place of failing writes. cutOne writes the shortened PNG to another
    // file first, since a redirection onto the file being read would empty it before head reads
    // it.
    const TFakeGnuplot fullDisk("trap '' XFSZ\nulimit -f 0\nexec " + gnuplot + " \"$@\"\n"),
        // The disk fills up under gnuplot: each picture stops after its
        // first block, short of its format's end.
        fillsUp("trap '' XFSZ\nulimit -f 1\nexec " + gnuplot + " \"$@\"\n"),
        // A picture of each kind with its last byte lost, beside whole ones.
        cutOne(std::string(WholePictureShellFunction) +
               "picture courbe.emf\npicture courbe.png\npicture courbe.gif\n"
               "/usr/bin/head -c -1 courbe.png > cut && /bin/mv cut courbe.png\n"),
        writesNothing("exit 0\n"),
        writesTwo(std::string(WholePictureShellFunction) +
                  "picture courbe.emf\npicture courbe.gif\n");
    const std::string emptyCourbe = "%tcourbe.emf is empty, %tcourbe.png is empty, %tcourbe.gif "
                                    "is empty";
    const struct {
        const char* Case;
        const TFakeGnuplot& Gnuplot;
        std::vector<std::string> Arguments; // %f the program folder
        bool EarlierPictures;               // courbe.* of an earlier plot in tmp/
        std::string Pictures;               // what the line says of them; %t the tmp folder
    } cases[] = {
        {"instance on a full disk", fullDisk, {"instance", "H1"}, false, emptyCourbe},
        {"instance on a full disk, over the pictures of an earlier plot",
         fullDisk,
         {"instance", "H1"},
         true,
         emptyCourbe},
        {"solution on a full disk",
         fullDisk,
         {"solution", "H1"},
         false,
         "%tSolution.emf is empty, %tSolution.png is empty, %tSolution.gif is empty"},
        {"copies asked for, on a full disk",
         fullDisk,
         {"instance", "H1", "--output", "%fcopies/h1"},
         false,
         emptyCourbe},
        {"nothing written: the pictures of an earlier plot stay",
         writesNothing,
         {"instance", "H1"},
         true,
         "%tcourbe.emf is left from an earlier plot, %tcourbe.png is left from an earlier plot, "
         "%tcourbe.gif is left from an earlier plot"},
        {"two of three written", writesTwo, {"instance", "H1"}, false, "%tcourbe.png is missing"},
        {"the disk filled up while gnuplot wrote",
         fillsUp,
         {"instance", "H1"},
         false,
         "%tcourbe.emf is cut short, %tcourbe.png is cut short, %tcourbe.gif is cut short"},
        {"one picture cut short", cutOne, {"instance", "H1"}, false, "%tcourbe.png is cut short"},
    };
    for (const auto& c : cases) {
        TProgramFolder folder;
        // The old files hold the word "earlier", which is neither empty nor a whole picture. When
        // gnuplot writes nothing, the message expected is still that they are left from an earlier
        // plot, so a picture's age is reported before its content.
        if (c.EarlierPictures)
            for (const char* extension : {".emf", ".png", ".gif"}) {
                // The time is set back after the file is written, since writing sets it to now. An
                // hour is far more than the time stamps' resolution, so old and new cannot be
                // confused.
                const std::string picture = folder.PathOf(std::string("tmp/courbe") + extension);
                folder.WriteFile(std::string("tmp/courbe") + extension, "earlier");
                fs::last_write_time(picture,
                                    fs::file_time_type::clock::now() - std::chrono::hours(1));
            }
        std::vector<std::string> arguments = c.Arguments;
        // Only a mark at the start of an argument is replaced: "%fcopies/h1" becomes the program
        // folder's path followed by copies/h1.
        for (std::string& argument : arguments)
            if (argument.starts_with("%f")) argument.replace(0, 2, folder.ProgramFolder());
        const TProgramResult result = folder.CliProcess(arguments, {c.Gnuplot.PathVariable()});
        std::string expected =
            "geninst-cli: gnuplot did not write the pictures whole: " + c.Pictures +
            "; the disk may be full, or a picture read only: make room, or give "
            "yourself write access in %t, then plot again";
        // Replaces every %t, for instance four in the full disk cases: one for each picture and
        // one in the advice. The search starts again from the front each time, so the path put in
        // must not contain %t itself.
        for (std::size_t at; (at = expected.find("%t")) != std::string::npos;)
            expected.replace(at, 2, folder.PathOf("tmp/"));
        EXPECT_EQ(result.Exit, 1) << c.Case;
        EXPECT_EQ(LastLines(result.Err, 1), std::vector{expected}) << c.Case;
        EXPECT_EQ(result.Out, "") << c.Case << ": no pictures to name";
        // It is the folder that is looked for, not the pictures in it: when the pictures are not
        // whole, the folder for the copies is not created either.
        EXPECT_FALSE(folder.Exists("copies")) << c.Case << ": nothing copied";
    }
}

TEST(PlotEndToEnd, WhatGnuplotLeavesRunningDoesNotHoldThePlotLock) {
    // As gnuplot's screen window outlives gnuplot: a child that goes on
    // after gnuplot has written the pictures and ended.
    const TFakeGnuplot lingering(
        std::string(WholePictureShellFunction) +
        "for p in courbe.emf courbe.png courbe.gif; do picture \"$p\"; done\n"
        "/bin/sleep 300 </dev/null >/dev/null 2>&1 &\n"
        "echo $! > lingering.pid\n");
    TProgramFolder folder;
    const TProgramResult result = folder.CliProcess({"instance", "H1"}, {lingering.PathVariable()});
    // The script writes its file under a bare name, and it is found in tmp/: that is the folder
    // gnuplot runs in. The check comes before the read because stoi throws on text without a
    // number.
    ASSERT_TRUE(folder.Exists("tmp/lingering.pid")) << result.Err;
    const pid_t child = std::stoi(folder.ReadFile("tmp/lingering.pid"));
    platform::TFileLock lock(folder.PathOf("tmp/plot.lock"));
    // The lock is tried while the child still runs; after the kill the test would prove nothing.
    // The result is kept and judged later, so that the sleeping process is ended whatever the
    // outcome.
    const bool taken = lock.TryLock();
    kill(child, SIGKILL);
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_TRUE(taken) << "the lock is still held, by what gnuplot left running";
}

TEST(PlotEndToEnd, NoWaitReturnsBeforeTheFrontEndHasEnded) {
    // The folder is made without its usual front end, and the slow one takes that place. The file
    // tmp/ended tells the test that this front end has come to its end.
    TProgramFolder folder(false);
    folder.UseSlowFrontEnd();
    TProgramResult result = folder.Cli({"instance", "H1", "--no-wait"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_FALSE(folder.Exists("tmp/ended"));
    // The first front end must be done before its mark is removed. Otherwise it could write the
    // mark after the removal, and the last check would take that for the end of the second run.
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists("tmp/ended"); }));
    fs::remove(folder.PathOf("tmp/ended"));
    // Without --no-wait the mark must be there as soon as the command returns, so it is checked at
    // once, with no waiting.
    result = folder.Cli({"instance", "H1"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_TRUE(folder.Exists("tmp/ended")) << "by default the command waits";
}

TEST(PlotEndToEnd, CommandLineFailuresAndUsage) {
    TProgramFolder folder(false);
    // With the solution file gone, the first case fails while running, with exit status 1. The
    // other two are wrong usage, which gives 2.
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
    // The folder is laid out by hand because its name has to hold the backquotes. Solution stays
    // empty: the path is refused before the solution command gets to report that its file is not
    // there.
    for (const char* sub : {"tmp", "Solution", "gnuplot/bin"})
        fs::create_directories(folder + sub);
    fs::create_symlink(GENINST_FRONTEND, folder + "gnuplot/bin/wgnuplot");
    for (const char* command : {"instance", "solution"}) {
        // The command runs inside the folder itself, so a `touch pwned` that was carried out there
        // would leave its file where the check after the loop looks.
        const auto result =
            RunProgram({GENINST_CLI, "--folder", folder, command, "H1"}, folder, {"DISPLAY"});
        EXPECT_EQ(result.Exit, 1);
        EXPECT_EQ(result.Err, "geninst-cli: " + folder +
                                  "tmp/: the program folder's path holds a backquote, a double "
                                  "quote or a control character, which the plot script cannot "
                                  "take: move or rename the folder\n"
                                  "Caractère interdit dans le chemin du dossier tmp.\n");
        // Only the plot commands' lock, which is taken first.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder + "tmp"), {}), 1);
        // The count of one is right in the second round too, because the second command uses the
        // lock file that the first one left.
        EXPECT_TRUE(fs::exists(folder + "tmp/plot.lock"));
    }
    EXPECT_FALSE(fs::exists(folder + "pwned"));
    // The point set is checked before the folder.
    const auto result =
        RunProgram({GENINST_CLI, "--folder", folder, "instance", "--a", "30", "--b", "20"}, folder,
                   {"DISPLAY"});
    // 30 times 20 gives 600 customers, above the 500 points allowed. The same folder is still
    // refused for its name, so this message shows which check comes first.
    EXPECT_EQ(result.Exit, 1);
    EXPECT_TRUE(result.Err.ends_with("\nInstance hors limites : A=30 B=20 (au plus 500 points)\n"))
        << result.Err;
}

namespace {

// Names that try to plant the file MARK through a script that names them:
// each breaks out of the quotes or the line its text stands in, or asks
// for command substitution.
const struct {
    // Case serves as a label and also as the key by which the table of the test below says what is
    // refused. Renaming one here without the table would turn a refusal into an expected success.
    const char* Case;
    std::string Name;
} Injections[] = {
    {"a line end", "x\nsystem(\"touch MARK\")\nx"},
    {"a double quote", "x\".system(\"touch MARK\").\"x"},
    {"a backquote", "x`touch MARK`x"},
    {"a single quote", "x'.system('touch MARK').'x"},
};

// Where a name goes on the command line.
enum class TNamePlace {
    Folder,           // a folder on the program folder's path
    FolderWithOutput, // the same, the pictures written elsewhere by --output
    Output,           // the last part of --output
};

// Gives the words for a failure's label, so that one failing combination out of the many can be
// told from the output.
std::string PlaceName(TNamePlace place) {
    return place == TNamePlace::Folder             ? "in --folder"
           : place == TNamePlace::FolderWithOutput ? "in --folder, with --output"
                                                   : "in --output";
}

// A program folder at `folder` (ending in "/"), laid out as TProgramFolder
// lays one out.
void LayOutProgramFolder(const std::string& folder) {
    for (const char* sub : {"tmp", "Solution", "gnuplot/bin"})
        fs::create_directories(folder + sub);
    fs::copy_file(std::string(GENINST_SOURCE_DIR) + "/data/Solution/Solution.txt",
                  folder + "Solution/Solution.txt");
    // The link stands where the command looks for its front end, gnuplot/bin/wgnuplot in the
    // program folder, and leads to the one that was built.
    fs::create_symlink(GENINST_FRONTEND, folder + "gnuplot/bin/wgnuplot");
}

// Whether `file` is there with more in it than a start.
bool Drawn(const std::string& file) {
    // With the error code, a file that is not there gives false and no exception. file_size has no
    // such argument here and would throw, so it is asked only once the file is known to exist.
    std::error_code missing;
    return fs::is_regular_file(file, missing) && fs::file_size(file) > 1000;
}

// The command line of `command` with `name` in `place`, in a fresh
// program folder under `root`; gives the program folder and the files the
// command is to write.
struct TNamedRun {
    std::vector<std::string> Arguments;
    std::string Folder;
    std::vector<std::string> Files;
};

TNamedRun NamedRun(const std::string& root, const std::string& command, const std::string& name,
                   TNamePlace place) {
    TNamedRun run;
    // The name under test goes either into the folder or into --output, and the other part gets a
    // plain name, so a refusal can be traced to one place. `root` has to end in "/", since the
    // name is appended directly.
    run.Folder = root + (place == TNamePlace::Output ? "folder" : name) + "/";
    LayOutProgramFolder(run.Folder);
    run.Arguments = {"--folder", run.Folder, command, "H1"};
    // The figure command takes a list of formats and is asked for SVG alone, one file; the other
    // two commands write three pictures.
    const bool figure = command == "figure";
    if (figure) run.Arguments.insert(run.Arguments.end(), {"--format", "svg"});
    std::string prefix = run.Folder + "tmp/" +
                         (figure                  ? "figure"
                          : command == "instance" ? "courbe"
                                                  : "Solution");
    // With --output the expected files lie under out/, which is not created here: the command has
    // to make it, and a refused command must not.
    if (place != TNamePlace::Folder) {
        prefix = root + "out/" + (place == TNamePlace::Output ? name : "pictures");
        run.Arguments.insert(run.Arguments.end(), {"--output", prefix});
    }
    // The files are listed in the order in which the command prints them. For a figure the loop
    // adds the same .svg name three times, and the resize below keeps one.
    for (const char* extension : {".emf", ".png", ".gif"})
        run.Files.push_back(prefix + (figure ? ".svg" : extension));
    if (figure) run.Files.resize(1);
    return run;
}

} // namespace

TEST(PlotEndToEnd, NoNameRunsACommandOfAPlotScript) {
    const std::string refusedFolder =
        "tmp/: the program folder's path holds a backquote, a double quote or a control "
        "character, which the plot script cannot take: move or rename the folder\n"
        "Caractère interdit dans le chemin du dossier tmp.\n";
    // The nine rows with four injections each make 36 runs, of which 14 are to be refused. An
    // instance or a solution is refused for its folder even with --output, as genere.plt still
    // names tmp/. A figure written elsewhere takes even a line end in the folder's name.
    const struct {
        const char* Command;
        TNamePlace Place;
        // The injections refused; the others are written under their name.
        std::set<std::string> Refused;
        int Exit; // of a refusal
    } cases[] = {
        // genere.plt names the tmp folder in double quotes as it is.
        {"instance", TNamePlace::Folder, {"a line end", "a double quote", "a backquote"}, 1},
        {"instance",
         TNamePlace::FolderWithOutput,
         {"a line end", "a double quote", "a backquote"},
         1},
        {"solution", TNamePlace::Folder, {"a line end", "a double quote", "a backquote"}, 1},
        {"solution",
         TNamePlace::FolderWithOutput,
         {"a line end", "a double quote", "a backquote"},
         1},
        // The copies are ours: gnuplot never sees their names.
        {"instance", TNamePlace::Output, {}, 0},
        {"solution", TNamePlace::Output, {}, 0},
        // The figure's script quotes every name; a line end has no quoted form.
        {"figure", TNamePlace::Folder, {"a line end"}, 1},
        {"figure", TNamePlace::FolderWithOutput, {}, 0},
        {"figure", TNamePlace::Output, {"a line end"}, 2},
    };
    for (const auto& c : cases) {
        for (const auto& injection : Injections) {
            const std::string label =
                std::string(c.Command) + " " + PlaceName(c.Place) + ", " + injection.Case;
            TTestHost host;
            const TNamedRun run = NamedRun(host.PathOf(""), c.Command, injection.Name, c.Place);
            const TProgramResult result = RunCommandLine(run.Arguments, RootFolder, {"DISPLAY"});
            // Stands before the branch, so that it covers refused and accepted names alike, and
            // searches the whole of the test's folder, whichever folder a command might have run
            // in.
            EXPECT_FALSE(Holds(host.PathOf(""), "MARK")) << label;
            if (!c.Refused.contains(injection.Case)) {
                EXPECT_EQ(result.Exit, 0) << label << "\n" << result.Err;
                EXPECT_EQ(result.Err, "") << label;
                std::string printed;
                for (const std::string& file : run.Files) {
                    EXPECT_TRUE(Drawn(file)) << label << ": " << file;
                    printed += file + "\n";
                }
                // The paths are printed as they are: a name with a line end in it, where it is
                // accepted, takes up more than one line of the output.
                EXPECT_EQ(result.Out, printed) << label;
                continue;
            }
            EXPECT_EQ(result.Exit, c.Exit) << label << "\n" << result.Err;
            EXPECT_EQ(result.Out, "") << label;
            // Status 1 is a refusal of the program folder and has one fixed text. Status 2 is
            // wrong usage of --output, where the usage follows the message, so just the start is
            // compared.
            if (c.Exit == 1)
                EXPECT_EQ(result.Err, "geninst-cli: " + run.Folder + refusedFolder) << label;
            else
                EXPECT_TRUE(result.Err.starts_with(
                    "geninst-cli: --output takes a path without a line end, which gnuplot cannot "
                    "take in a file name, not '" +
                    host.PathOf("out/") + injection.Name + "'\nUsage: geninst-cli figure "))
                    << label << "\n"
                    << result.Err;
            // The refusal has to come before anything is written: neither of the two scripts may
            // exist, nor the folder for the pictures.
            EXPECT_FALSE(fs::exists(run.Folder + "tmp/genere.plt")) << label;
            EXPECT_FALSE(fs::exists(run.Folder + "tmp/figure.gp")) << label;
            EXPECT_FALSE(fs::exists(host.PathOf("out"))) << label;
        }
    }
}

TEST(PlotEndToEnd, NamesThatGnuplotReadsAsTextStillPlot) {
    // Shell syntax and blanks mean nothing to gnuplot in a quoted name; nor
    // do its own macros and variables, nor single quotes in double ones.
    const std::string name = "a; b $(touch MARK) @c $HOME 'q' ''x'' \xC3\xA9t\xC3\xA9";
    for (const char* command : {"instance", "solution", "figure"}) {
        for (TNamePlace place : {TNamePlace::Folder, TNamePlace::Output}) {
            const std::string label = std::string(command) + " " + PlaceName(place);
            TTestHost host;
            const TNamedRun run = NamedRun(host.PathOf(""), command, name, place);
            const TProgramResult result = RunCommandLine(run.Arguments, RootFolder, {"DISPLAY"});
            EXPECT_EQ(result.Exit, 0) << label << "\n" << result.Err;
            EXPECT_EQ(result.Err, "") << label;
            std::string printed;
            for (const std::string& file : run.Files) {
                EXPECT_TRUE(Drawn(file)) << label << ": " << file;
                printed += file + "\n";
            }
            EXPECT_EQ(result.Out, printed) << label;
            EXPECT_FALSE(Holds(host.PathOf(""), "MARK")) << label;
        }
    }
}

TEST(PlotEndToEnd, GnuplotsInformationOnlyWhenVerboseItsWarningsAlwaysWithTheirLine) {
    TProgramFolder folder;
    const TProgramResult verbose = folder.CliProcess({"instance", "H1", "--verbose"});
    EXPECT_EQ(verbose.Exit, 0);
    EXPECT_NE(verbose.Err.find("title is \"Une instance avec A=20 B=10\""), std::string::npos)
        << verbose.Err;
    // An empty solution: gnuplot warns for each plot of it, on the script's line.
    folder.WriteFile("Solution/Solution.txt", "");
    // The % is replaced by a line number in the loop below. warning.find is asked on the unchanged
    // text, and the replacement is made on a copy, so each round starts from the same pattern.
    const std::string warning =
        "genere.plt line %: warning: Skipping data file with no valid points";
    std::string expected;
    // These are the lines of genere.plt at which gnuplot warns for an empty solution. A change to
    // the script that moves its plot commands has to move these numbers as well.
    for (const char* line : {"19", "22", "28"})
        expected += std::string(warning).replace(warning.find('%'), 1, line) + "\n";
    const TProgramResult quiet = folder.CliProcess({"solution", "H1"});
    EXPECT_EQ(quiet.Exit, 0);
    // Compared as a whole: besides proving the three warnings, this shows that nothing else, such
    // as the title line seen with --verbose, is let through. The status stays 0, so warnings alone
    // do not make the command fail.
    EXPECT_EQ(quiet.Err, expected);
}

TEST(PlotEndToEnd, ADisplayWithoutServerIsSaidAndThePicturesAreWritten) {
    // ctest's timeout bounds the test: before, gnuplot waited for the display.
    TProgramFolder folder;
    // The test needs a display number at which no server answers; :7171 is taken for that.
    const TProgramResult result = folder.CliProcess({"instance", "H2"}, {"DISPLAY=:7171"});
    EXPECT_EQ(result.Exit, 0);
    EXPECT_EQ(result.Err, "wgnuplot: the screen named by DISPLAY (':7171') cannot be reached; the "
                          "pictures are written without the screen plot\n");
    // H2 has 240 customers and the depot, 241 points, so more than 482 line segments are expected.
    ExpectPicturesDrawn(folder, "courbe", 2 * 241);
}

namespace {

// The three pictures that `--output PREFIX` names, read in the order printed.
std::string PicturesAt(const std::string& prefix) {
    // The three files are joined into one string, so that a single comparison finds a difference
    // in whichever of them it lies.
    std::string pictures;
    for (const char* extension : {".emf", ".png", ".gif"})
        pictures += geninst::testing::ReadWholeFile(prefix + extension);
    return pictures;
}

} // namespace

TEST(PlotEndToEnd, CommandsStartedTogetherEachGetTheirOwnPictures) {
    const std::vector<std::vector<std::string>> commands = {
        {"instance", "H1"}, {"instance", "H2"},
        {"instance", "H3"}, {"instance", "H4"},
        {"instance", "H5"}, {"solution", "H1"},
        {"solution", "H3"}, {"solution", "--a", "7", "--b", "3"},
    };
    // Each alone, in a folder of its own.
    std::vector<std::string> alone;
    // The lone runs use --output too, so the pictures compared later have gone the same way and
    // differ just in whether other commands ran beside them.
    for (const auto& command : commands) {
        TProgramFolder folder;
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {"--output", folder.PathOf("alone")});
        ASSERT_EQ(folder.Cli(arguments).Exit, 0);
        alone.push_back(PicturesAt(folder.PathOf("alone")));
    }
    // All at once in one folder.
    TProgramFolder folder;
    // Sized before the threads start. Each thread writes its own element and the vector does not
    // grow meanwhile, so no lock is needed.
    std::vector<TProgramResult> results(commands.size());
    std::vector<std::thread> running;
    // `i` is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference, so the threads have to be joined before these variables go out of
    // scope.
    for (std::size_t i = 0; i < commands.size(); ++i)
        running.emplace_back([&, i] {
            std::vector<std::string> arguments = commands[i];
            arguments.insert(arguments.end(),
                             {"--output", folder.PathOf("pictures/" + std::to_string(i))});
            results[i] = folder.Cli(arguments);
        });
    for (std::thread& command : running)
        command.join();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string prefix = folder.PathOf("pictures/" + std::to_string(i));
        EXPECT_EQ(results[i].Exit, 0) << results[i].Err;
        EXPECT_EQ(results[i].Err, "");
        EXPECT_EQ(results[i].Out, prefix + ".emf\n" + prefix + ".png\n" + prefix + ".gif\n");
        // Written as EXPECT_TRUE with ==, a failure names the command and does not print the
        // pictures' bytes, as EXPECT_EQ would.
        EXPECT_TRUE(PicturesAt(prefix) == alone[i]) << ::testing::PrintToString(commands[i]);
    }
    // The commands compared here are H1 and H2 as instances, then H1 and H3 as solutions. If their
    // pictures were alike, a swap between commands would pass unseen above.
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[5], alone[6]);
}

TEST(PlotEndToEnd, OutputTakenFromTheWorkingFolderAndItsWrongUses) {
    TProgramFolder folder;
    geninst::testing::TTempFolder working;
    // Runs the command with a working folder other than the program folder, which shows against
    // which of the two a relative --output is taken. The arguments come by value, as the program's
    // name and folder are put in front of them.
    const auto cli = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {GENINST_CLI, "--folder", folder.ProgramFolder()});
        return RunProgram(arguments, working.Path(), {"DISPLAY"});
    };
    const TProgramResult made = cli({"solution", "H2", "--output", "figures/h2 solution"});
    ASSERT_EQ(made.Exit, 0) << made.Err;
    const std::string prefix = working.Path() + "figures/h2 solution";
    EXPECT_EQ(made.Out, prefix + ".emf\n" + prefix + ".png\n" + prefix + ".gif\n");
    // The files under --output must be byte for byte the pictures in tmp/, which remain there
    // beside them.
    EXPECT_EQ(PicturesAt(prefix), folder.ReadFile("tmp/Solution.emf") +
                                      folder.ReadFile("tmp/Solution.png") +
                                      folder.ReadFile("tmp/Solution.gif"));
    // The pair --no-wait and --output is tried in both orders, so that the refusal does not depend
    // on which is read first. An empty --output is reported like a folder, since neither names a
    // file.
    const struct {
        std::vector<std::string> Arguments;
        std::string Err; // its first line
    } wrong[] = {
        {{"instance", "H1", "--output", "x", "--no-wait"},
         "geninst-cli: --no-wait excludes --output"},
        {{"solution", "H1", "--no-wait", "--output", "x"},
         "geninst-cli: --no-wait excludes --output"},
        {{"instance", "H1", "--output", "figures/"},
         "geninst-cli: --output takes the pictures' path without extension, such as figures/h1, "
         "not the folder 'figures/'"},
        {{"instance", "H1", "--output", ""},
         "geninst-cli: --output takes the pictures' path without extension, such as figures/h1, "
         "not the folder ''"},
        {{"instance", "H1", "--output", "a", "--output", "b"}, "geninst-cli: "},
    };
    for (const auto& c : wrong) {
        const TProgramResult result = cli(c.Arguments);
        EXPECT_EQ(result.Exit, 2) << result.Err;
        // First cut to the first line, then to the length expected, so an entry is compared as a
        // beginning. The last entry, "geninst-cli: ", thus asks for no particular wording.
        EXPECT_EQ(result.Err.substr(0, result.Err.find('\n')).substr(0, c.Err.size()), c.Err);
        EXPECT_EQ(result.Out, "");
    }
}

namespace {

// What a figure's SVG draws, plot by plot (gnuplot writes one group for
// each, titled with its key entry; the key is drawn apart, before them).
struct TSvgPlot {
    std::string Title;
    std::vector<std::pair<double, double>> Marks;
    std::vector<std::string> Strokes; // of its lines
    std::vector<std::string> Dashes;
};

std::vector<TSvgPlot> SvgPlots(const std::string& svg) {
    std::vector<TSvgPlot> plots;
    const std::string group = "<g id=\"gnuplot_plot_";
    // A plot's text runs from its group to the start of the next. For the last one `next` is npos;
    // substr then takes what is left, and `at = next` ends the loop.
    for (std::size_t at = svg.find(group); at != std::string::npos;) {
        const std::size_t next = svg.find(group, at + 1);
        const std::string text = svg.substr(at, next - at);
        TSvgPlot plot;
        const std::size_t title = text.find("<title>") + 7;
        plot.Title = text.substr(title, text.find("</title>") - title);
        // Each mark is a <use> element placed by translate(x,y). For "translate(12.5,40)" the
        // number starts 10 characters on, the comma splits the pair, and stod stops at the
        // bracket: 12.5 and 40.
        for (std::size_t use = text.find("<use "); use != std::string::npos;
             use = text.find("<use ", use + 1)) {
            const std::size_t translate = text.find("translate(", use) + 10;
            const std::size_t comma = text.find(',', translate);
            plot.Marks.emplace_back(std::stod(text.substr(translate, comma - translate)),
                                    std::stod(text.substr(comma + 1)));
        }
        // The 14 is the length of the text searched for, so the colour is what stands between the
        // quotes. Strokes and Dashes get one entry for each path and keep the same index.
        for (std::size_t path = text.find("<path stroke='"); path != std::string::npos;
             path = text.find("<path stroke='", path + 1)) {
            const std::size_t end = text.find('\'', path + 14);
            plot.Strokes.push_back(text.substr(path + 14, end - path - 14));
            const std::size_t dash = text.find("stroke-dasharray='", path);
            const std::size_t close = text.find("/>", path);
            // The search for a dash pattern may run on into a later path, so it counts just when
            // it lies before this element's end. When there is none, npos is greater than `close`
            // and the line is "solid".
            plot.Dashes.push_back(
                dash < close ? text.substr(dash, text.find('\'', dash + 18) - dash) : "solid");
        }
        plots.push_back(std::move(plot));
        at = next;
    }
    return plots;
}

// Gives the first plot with this title, or null. The pointer leads into the caller's vector, which
// must live on and stay unchanged while it is used.
const TSvgPlot* PlotTitled(const std::vector<TSvgPlot>& plots, const std::string& title) {
    for (const TSvgPlot& plot : plots)
        if (plot.Title == title) return &plot;
    return nullptr;
}

// A CVRPLIB solution of `routes` routes over customers 1 to 200 (H1), in
// turn.
std::string RoutesOverH1(int routes) {
    // Deals the customers out in turn: with 3 routes, the first gets 1, 4, 7 up to 199, the second
    // 2, 5 up to 200, the third 3, 6 up to 198. Each customer is visited once. `routes` must be at
    // least 1, and above 200 some routes would be empty.
    std::string text;
    for (int r = 0; r < routes; ++r) {
        text += "Route #" + std::to_string(r + 1) + ":";
        for (int customer = r + 1; customer <= 200; customer += routes)
            text += " " + std::to_string(customer);
        text += "\n";
    }
    return text;
}

} // namespace

TEST(Figure, InstanceSquareWithTheDepotAndBothQuantitiesInEveryFormat) {
    TProgramFolder folder;
    const TProgramResult result =
        folder.Cli({"figure", "H1", "--format", "svg,pdf,png", "--size", "1200,900"});
    ASSERT_EQ(result.Exit, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const std::string prefix = folder.PathOf("tmp/figure");
    EXPECT_EQ(result.Out, prefix + ".svg\n" + prefix + ".pdf\n" + prefix + ".png\n");
    // --size is for the PNG alone: the PDF below keeps its own size, 3.5 inches at 72 points each,
    // which is 252.
    EXPECT_EQ(PngSize(folder.ReadFile("tmp/figure.png")), (TSize{1200, 900}));
    const std::string pdf = folder.ReadFile("tmp/figure.pdf");
    EXPECT_TRUE(pdf.starts_with("%PDF-1.")) << pdf.substr(0, 16);
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 252 252 ]"), std::string::npos) << "3.5 inches square";
    EXPECT_NE(pdf.find("/FontName /"), std::string::npos);
    EXPECT_NE(pdf.find("DejaVuSans"), std::string::npos) << "the fonts are DejaVu's";
    EXPECT_TRUE(folder.Exists("tmp/figure.gp"));

    const std::vector<TSvgPlot> plots = SvgPlots(folder.ReadFile("tmp/figure.svg"));
    const TSvgPlot *depot = PlotTitled(plots, "depot"), *q10 = PlotTitled(plots, "quantity 10"),
                   *q30 = PlotTitled(plots, "quantity 30");
    // Checked before the pointers are used, as PlotTitled gives null for a title the figure does
    // not have.
    ASSERT_TRUE(depot && q10 && q30);
    // H1's 200 customers fall into two halves by quantity, and the depot is a plot of its own with
    // a single mark.
    EXPECT_EQ(q10->Marks.size(), 100u);
    EXPECT_EQ(q30->Marks.size(), 100u);
    ASSERT_EQ(depot->Marks.size(), 1u);
    // The limits start far outside the drawing, so the first mark replaces all four. In an SVG y
    // grows downwards, so the top is the smallest y.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const TSvgPlot* plot : {q10, q30})
        for (const auto& [x, y] : plot->Marks) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_NEAR((right - left) / (bottom - top), 1.0, 0.02) << "square: circles, not ellipses";
    // The customers lie on circles around the depot, so it must be at the middle of their extent,
    // within one unit of the SVG.
    EXPECT_NEAR(depot->Marks[0].first, (left + right) / 2, 1.0);
    EXPECT_NEAR(depot->Marks[0].second, (top + bottom) / 2, 1.0);
}

TEST(Figure, EachRouteInAColourOfItsOwnUpToThePalettesSize) {
    TProgramFolder folder;
    // The palette has 20 colours: 3 and 13 stay below it, 20 uses it up and 23 goes past it. With
    // 23 routes 20 colours are expected but 23 styles, the last three being told apart by their
    // dashes.
    for (const int routes : {3, 13, 20, 23}) {
        folder.WriteFile("h1.sol", RoutesOverH1(routes) + "Cost 99999\n");
        const TProgramResult result =
            folder.Cli({"figure", "H1", "--sol", folder.PathOf("h1.sol"), "--format", "svg",
                        "--output", folder.PathOf("figures/h1")});
        ASSERT_EQ(result.Exit, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        const std::string svg = folder.ReadFile("figures/h1.svg");
        EXPECT_NE(svg.find(std::to_string(routes) + " routes, cost "), std::string::npos);
        const std::vector<TSvgPlot> plots = SvgPlots(svg);
        // Beside the routes there are at least three plots: the depot and the two quantities. The
        // routes come first, so plot r is route r + 1.
        ASSERT_GE(plots.size(), static_cast<std::size_t>(routes + 3));
        std::set<std::string> styles, colours;
        for (int r = 0; r < routes; ++r) {
            const TSvgPlot& route = plots[static_cast<std::size_t>(r)];
            // One stroke makes sure that Strokes[0] and Dashes[0] exist, and that a route is drawn
            // as one line and not in pieces.
            ASSERT_EQ(route.Strokes.size(), 1u) << "one line for route " << r + 1;
            colours.insert(route.Strokes[0]);
            styles.insert(route.Strokes[0] + " " + route.Dashes[0]);
        }
        EXPECT_EQ(colours.size(), static_cast<std::size_t>(std::min(routes, 20))) << routes;
        EXPECT_EQ(styles.size(), static_cast<std::size_t>(routes)) << "past the palette, dashes";
        EXPECT_EQ(PlotTitled(plots, "depot")->Marks.size(), 1u);
        EXPECT_EQ(PlotTitled(plots, "quantity 10")->Marks.size() +
                      PlotTitled(plots, "quantity 30")->Marks.size(),
                  200u)
            << "the customers marked";
    }
    // Beyond the tenth circle the frame follows the outermost one: every
    // point is drawn, and none is an "error".
    const TProgramResult wide = folder.Cli({"figure", "--a", "20", "--b", "12", "--format", "svg"});
    EXPECT_EQ(wide.Exit, 0);
    EXPECT_EQ(wide.Err, "");
    const std::vector<TSvgPlot> widePlots = SvgPlots(folder.ReadFile("tmp/figure.svg"));
    // 20 times 12 gives 240 customers, and their marks must all be in the figure, however far out
    // the circles reach.
    EXPECT_EQ(PlotTitled(widePlots, "quantity 10")->Marks.size() +
                  PlotTitled(widePlots, "quantity 30")->Marks.size(),
              240u);
    // The cost is the routes' length in nint by default, whatever the cost
    // line says.
    folder.WriteFile("one.sol", "Route #1: 1\n");
    ASSERT_EQ(
        folder.Cli({"figure", "H1", "--sol", folder.PathOf("one.sol"), "--format", "svg"}).Exit, 0);
    // Customer 1 lies 30 from the depot, so the way out and back is 60, although the file has no
    // cost line. A single route is also written in the singular.
    EXPECT_NE(folder.ReadFile("tmp/figure.svg").find("1 route, cost 60 (nint)"), std::string::npos);
}

TEST(Figure, CommandsStartedTogetherEachGetTheirOwnFigure) {
    const std::vector<std::vector<std::string>> commands = {
        {"H1"},
        {"H2"},
        {"H3"},
        {"H4"},
        {"H5"},
        {"--a", "7", "--b", "3"},
        {"H1", "--title", "It's `H1`"},
        {"H1", "--sol", "h1.sol"},
    };
    // "h1.sol" in the table is a placeholder: its path depends on the folder, which differs
    // between the lone runs and the shared one. It is replaced before "figure" is inserted in
    // front, which would move the index, and the size is tested first because {"H1"} has no second
    // element.
    const auto run = [](const TProgramFolder& folder, std::vector<std::string> arguments,
                        const std::string& prefix) {
        if (arguments.size() > 1 && arguments[1] == "--sol") arguments[2] = folder.PathOf("h1.sol");
        arguments.insert(arguments.begin(), "figure");
        arguments.insert(arguments.end(), {"--format", "svg,png", "--output", prefix});
        return folder.Cli(arguments);
    };
    std::vector<std::string> alone;
    for (const auto& command : commands) {
        TProgramFolder folder;
        folder.WriteFile("h1.sol", RoutesOverH1(7));
        ASSERT_EQ(run(folder, command, folder.PathOf("alone")).Exit, 0);
        alone.push_back(folder.ReadFile("alone.svg") + folder.ReadFile("alone.png"));
    }
    TProgramFolder folder;
    folder.WriteFile("h1.sol", RoutesOverH1(7));
    std::vector<TProgramResult> results(commands.size());
    std::vector<std::thread> running;
    // As in the test of the plot commands, each thread has its own `i` and its own result, and the
    // prefix f/0 to f/7 keeps the files apart.
    for (std::size_t i = 0; i < commands.size(); ++i)
        running.emplace_back([&, i] {
            results[i] = run(folder, commands[i], folder.PathOf("f/" + std::to_string(i)));
        });
    for (std::thread& command : running)
        command.join();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(results[i].Exit, 0) << results[i].Err;
        EXPECT_EQ(results[i].Err, "");
        const std::string prefix = "f/" + std::to_string(i);
        EXPECT_TRUE(folder.ReadFile(prefix + ".svg") + folder.ReadFile(prefix + ".png") == alone[i])
            << ::testing::PrintToString(commands[i]);
    }
    // Commands 0, 6 and 7 all draw H1. They differ by a title and by a solution alone, so these
    // checks show that both reach the figure.
    EXPECT_NE(alone[0], alone[6]) << "the title";
    EXPECT_NE(alone[0], alone[7]) << "the routes";
    EXPECT_NE(folder.ReadFile("f/6.svg").find("It's `H1`"), std::string::npos);
}

TEST(Figure, ATitleIsDrawnAsTypedAndNothingInItRuns) {
    for (const std::string title : {
             "It's \"H1\"",
             "'Quoted' and ''twice''",
             "x'.system('touch MARK').'x",
             "x\".system(\"touch MARK\").\"x",
             "`touch MARK`",
             "@MARK \\n \\ $HOME $(touch MARK) {x} ^2 _3",
         }) {
        TProgramFolder folder;
        const TProgramResult result =
            folder.Cli({"figure", "H1", "--format", "svg", "--title", title});
        ASSERT_EQ(result.Exit, 0) << title << "\n" << result.Err;
        EXPECT_EQ(result.Err, "") << title;
        // The title is looked for letter by letter between the tags. None of the titles holds < or
        // &, which XML would write differently; one that did would need another expected text.
        EXPECT_NE(folder.ReadFile("tmp/figure.svg").find("<text>" + title + "</text>"),
                  std::string::npos)
            << title;
        EXPECT_FALSE(Holds(folder.PathOf(""), "MARK")) << title;
    }
}

TEST(Figure, AFailureLeavesNoFigureUnderItsNameAndSaysWhatToDo) {
    // The sed command takes the names from the script's own "set output" lines, the script being
    // the first argument. The link's target is relative to the folder the link stands in, so from
    // a folder directly below the program folder it leads to notes.txt there.
    const TFakeGnuplot none(""),
        // Writes a part of each file the script names, then fails.
        halfway("/bin/sed -n \"s/^set output '\\(.*\\)'$/\\1/p\" \"$1\" | while read -r f; do "
                "printf half > \"$f\"; done\necho 'gnuplot: broke' >&2\nexit 1\n"),
        noSvg("exit 11\n"),
        // Puts a link where each file the script names belongs.
        linking("/bin/sed -n \"s/^set output '\\(.*\\)'$/\\1/p\" \"$1\" | while read -r f; do "
                "/bin/rm -f \"$f\"; /bin/ln -s ../notes.txt \"$f\"; done\n");
    // %g stands for the full path of the gnuplot found on the PATH given.
    const struct {
        const char* Case;
        std::string Sol; // the solution's text; empty: none
        std::string Path;
        std::string LastLine; // of standard error; %s the folder's tmp/, %p the PATH given
    } cases[] = {
        {"bad solution", "Route #1: 1 2 x\n", "", "'x' is not a customer number."},
        {"no gnuplot", "", none.PathVariable(),
         "geninst-cli: Geninst found no gnuplot on %p: install gnuplot 5 on PATH (Debian: apt-get "
         "install gnuplot-qt on a desktop, which also shows the plot on screen, or gnuplot-nox on "
         "a server, for the pictures alone)"},
        {"gnuplot fails", "", halfway.PathVariable(),
         "geninst-cli: gnuplot failed on %sfigure.gp (exit status 1; its messages are above), so "
         "no figure was written: check the gnuplot installation"},
        {"no svg terminal", "", noSvg.PathVariable(),
         "geninst-cli: the gnuplot %g has no svg terminal for the svg file, so no figure was "
         "written: install a gnuplot built with cairo (Debian: gnuplot-nox or gnuplot-qt), or "
         "leave svg out of --format"},
        {"gnuplot leaves a link in place of a file", "", linking.PathVariable(),
         "Accès au fichier refusé."},
    };
    for (const auto& c : cases) {
        // h1.svg exists before the command and h1.png does not, so one failure tests both rules:
        // an older figure is kept, and no new one appears.
        TProgramFolder folder;
        fs::create_directories(folder.PathOf("figures"));
        folder.WriteFile("figures/h1.svg", "the figure before");
        folder.WriteFile("notes.txt", "the user's notes"); // where the links lead
        std::vector<std::string> arguments{"figure",  "H1",       "--format",
                                           "svg,png", "--output", folder.PathOf("figures/h1")};
        if (!c.Sol.empty()) {
            folder.WriteFile("h1.sol", c.Sol);
            arguments.insert(arguments.end(), {"--sol", folder.PathOf("h1.sol")});
        }
        const TProgramResult result =
            folder.CliProcess(arguments, c.Path.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.Path});
        std::string expected = c.LastLine;
        if (const std::size_t at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, folder.PathOf("tmp/"));
        // Path begins with "PATH=", 5 characters; what follows is the folder, which already ends
        // in "/".
        if (const std::size_t at = expected.find("%g"); at != std::string::npos)
            expected.replace(at, 2, c.Path.substr(5) + "gnuplot");
        if (const std::size_t at = expected.find("%p"); at != std::string::npos)
            expected.replace(at, 2, c.Path);
        EXPECT_EQ(result.Exit, 1) << c.Case;
        EXPECT_EQ(LastLines(result.Err, 1), std::vector{expected}) << c.Case;
        EXPECT_EQ(result.Out, "") << c.Case;
        EXPECT_EQ(folder.ReadFile("figures/h1.svg"), "the figure before") << c.Case;
        EXPECT_FALSE(folder.Exists("figures/h1.png")) << c.Case;
        // The old h1.svg has to be the one entry in the folder, so files under temporary names
        // would be noticed too.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.PathOf("figures")), {}), 1)
            << c.Case << ": nothing half drawn beside it";
        // One side is made a std::string so that the texts are compared; two plain literals would
        // be compared by address.
        if (c.Case == std::string("gnuplot fails")) {
            EXPECT_TRUE(result.Err.starts_with("gnuplot: broke\n")) << result.Err;
        }
    }
}

// The script ends gnuplot with 10, 11 or 12 for the format whose terminal it
// lacks; any other status is a failure of gnuplot's own.
TEST(Figure, TheExitStatusOfAMissingTerminalNamesItsFormat) {
    const std::string missing = "geninst-cli: the gnuplot %g has no %t terminal for the %f file, "
                                "so no figure was written: install a gnuplot built with cairo "
                                "(Debian: gnuplot-nox or gnuplot-qt), or leave %f out of --format";
    const std::string failed = "geninst-cli: gnuplot failed on %sfigure.gp (exit status %e; its "
                               "messages are above), so no figure was written: check the gnuplot "
                               "installation";
    // 9 and 13 are the neighbours of the range 10 to 12 and must be reported as an ordinary
    // failure, with their number in the message.
    const struct {
        int Exit; // the stand-in gnuplot's
        const char* Terminal;
        const char* Format; // named by the message; none: gnuplot failed
    } cases[] = {
        {9, "", ""},  {10, "pdfcairo", "pdf"}, {11, "svg", "svg"}, {12, "pngcairo", "png"},
        {13, "", ""},
    };
    TProgramFolder folder;
    for (const auto& c : cases) {
        const TFakeGnuplot gnuplot("exit " + std::to_string(c.Exit) + "\n");
        const TProgramResult result =
            folder.Cli({"figure", "H1", "--format", "pdf,svg,png"}, {gnuplot.PathVariable()});
        // An empty Format begins with the terminating zero, which counts as false and picks the
        // general message.
        std::string expected = *c.Format ? missing : failed;
        // Replaces each occurrence, as %f stands twice in the first message. A mark that the
        // chosen text does not have is passed over, so one list of replacements serves both.
        const auto replace = [&expected](const std::string& mark, const std::string& text) {
            for (std::size_t at; (at = expected.find(mark)) != std::string::npos;)
                expected.replace(at, mark.size(), text);
        };
        replace("%g", gnuplot.PathVariable().substr(5) + "gnuplot");
        replace("%t", c.Terminal);
        replace("%f", c.Format);
        replace("%s", folder.PathOf("tmp/"));
        replace("%e", std::to_string(c.Exit));
        EXPECT_EQ(result.Exit, 1) << c.Exit;
        EXPECT_EQ(LastLines(result.Err, 1), std::vector{expected}) << c.Exit;
    }
}

// The smallest PNG that --size takes.
TEST(Figure, APngOfTheSmallestSize) {
    TProgramFolder folder;
    // 100 by 100 is the lower end of the range that the message for --size names; 99 on either
    // side is refused in the test of wrong usage.
    const TProgramResult result =
        folder.Cli({"figure", "H1", "--format", "png", "--size", "100,100"});
    ASSERT_EQ(result.Exit, 0) << result.Err;
    EXPECT_EQ(PngSize(folder.ReadFile("tmp/figure.png")), (TSize{100, 100}));
}

TEST(Figure, WrongUsage) {
    // The folder is made without a front end: wrong usage has to be found before one is needed, or
    // the exit status would be 1 in place of 2.
    TProgramFolder folder(false);
    // The bounds are tried from just outside: 99 and 20001 pixels, 0.9 and 20.5 in, 2.5 cm against
    // 2.54, 51 cm against 50.8. "1e1in" would be 10 in and within the range, and "infin" is "inf"
    // with the unit in; both are refused as ways to write a number.
    const struct {
        std::vector<std::string> Arguments;
        std::string Err; // the first line
    } cases[] = {
        {{"--format", "pdf,jpg"},
         "geninst-cli: --format takes pdf, svg and png separated by commas, such as pdf,png, not "
         "'pdf,jpg'"},
        {{"--format", ""},
         "geninst-cli: --format takes pdf, svg and png separated by commas, such as pdf,png, not "
         "''"},
        {{"--format", "png,png"}, "geninst-cli: --format names png twice"},
        {{"--size", "1600"},
         "geninst-cli: --size takes the PNG's width and height in pixels, each from 100 to 20000, "
         "such as 1600,1200, not '1600'"},
        {{"--size", "99,100"},
         "geninst-cli: --size takes the PNG's width and height in pixels, each from 100 to 20000, "
         "such as 1600,1200, not '99,100'"},
        {{"--size", "100,99"},
         "geninst-cli: --size takes the PNG's width and height in pixels, each from 100 to 20000, "
         "such as 1600,1200, not '100,99'"},
        {{"--size", "20001,100"},
         "geninst-cli: --size takes the PNG's width and height in pixels, each from 100 to 20000, "
         "such as 1600,1200, not '20001,100'"},
        {{"--size", "100,100x"},
         "geninst-cli: --size takes the PNG's width and height in pixels, each from 100 to 20000, "
         "such as 1600,1200, not '100,100x'"},
        {{"--title", "two\nlines"}, "geninst-cli: --title takes one line of text"},
        {{"--subtitle", "two\nlines"}, "geninst-cli: --subtitle takes one line of text"},
        {{"--subtitle", "a", "--no-subtitle"}, "geninst-cli: --subtitle excludes --no-subtitle"},
        {{"--rounding", "ceil"},
         "geninst-cli: --rounding takes nint, round, trunc, dimacs, exact or none, not 'ceil'"},
        {{"--print-size", "3.5in"},
         "geninst-cli: --print-size takes the PDF's and the SVG's width and height with a unit, "
         "in or cm, each from 1 to 20 in (2.54 to 50.8 cm), such as 3.5in,3.5in or 8.9cm,8.9cm, "
         "not '3.5in'"},
        {{"--print-size", "3.5,3.5"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "0.9in,3in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "3in,20.5in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "2.5cm,9cm"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "9cm,51cm"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "3in,3mm"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "-3in,3in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "1e1in,3in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "infin,3in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "3..5in,3in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", "3in,3in,3in"}, "geninst-cli: --print-size takes "},
        {{"--print-size", " 3in,3in"}, "geninst-cli: --print-size takes "},
        {{"--format", "png", "--format", "svg"}, "geninst-cli: --format is given twice"},
        {{"--size", "200,200", "--size", "300,300"}, "geninst-cli: --size is given twice"},
        {{"--output", "figures/"},
         "geninst-cli: --output takes the pictures' path without extension, such as figures/h1, "
         "not the folder 'figures/'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"figure", "H1"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TProgramResult result = folder.Cli(arguments);
        EXPECT_EQ(result.Exit, 2) << c.Err;
        // Err is compared as a beginning of the first line, so the short entries check which
        // option is complained about and leave the rest of the text open.
        EXPECT_EQ(result.Err.substr(0, result.Err.find('\n')).substr(0, c.Err.size()), c.Err);
    }
    // All cases share the folder, so this one check at the end shows that none of them got as far
    // as writing the script.
    EXPECT_FALSE(folder.Exists("tmp/figure.gp"));
}
