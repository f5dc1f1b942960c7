// ShowInstance and ShowSolution: "Data.dat", the script, the start of
// gnuplot's front end, and what each failure leaves behind.
#include "base/failures.h"
#include "instance/presets.h"
#include "plot/plotcommands.h"
#include "support/disk_faults.h"
#include "support/programs.h"
#include "support/test_host.h"
#include "textfiles/numbertext.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace geninst;
using geninst::testing::DiskFaults;
using geninst::testing::EmptyDiskAt;
using geninst::testing::FillDiskAt;
using geninst::testing::IOFailureOf;
using geninst::testing::TFullDisk;
using geninst::testing::TTestHost;
using geninst::testing::WithForwardSlashes;
namespace fs = std::filesystem;

namespace {

// Cuts the text at each CR LF and drops the separators. The piece after the last separator is kept
// too, so text that ends in CR LF yields an empty last element, and empty text yields one empty
// string. Callers that count lines or use back() rely on this. A lone LF stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        lines.push_back(text.substr(begin, end - begin));
    lines.push_back(text.substr(begin));
    return lines;
}

// A test host whose program folder is a folder of our choice below its own.
class TFolderHost : public TTestHost {
public:
    // The qualified call asks the base class for its own folder, since the override below would
    // return Folder, which is still being initialized. The name must end in a slash because the
    // subfolder names are appended to it directly; the empty one creates the folder itself.
    explicit TFolderHost(const std::string& name) : Folder(TTestHost::ProgramFolder() + name) {
        // Names that the system refuses make no folder; the commands then
        // meet a missing folder.
        std::error_code refused;
        for (const char* sub : {"", "tmp", "Solution"})
            fs::create_directories(geninst::testing::Utf8Path(Folder + sub), refused);
    }
    // Only what the commands take as the program folder changes. PathOf, ReadFile and WriteFile
    // still start from the base host's own folder, so tests that use this host put the chosen name
    // in front of their relative paths.
    std::string ProgramFolder() const override { return Folder; }
    std::string Folder;
};

// The size is asserted so that Started[0] is not read from an empty list. A failed ASSERT leaves
// only this helper, and the calling test runs on. The folder may be passed with backslashes, since
// the expected texts are built from its slashed form.
void ExpectStartedOnce(const TTestHost& host, const std::string& programFolder) {
    const std::string slashed = geninst::testing::WithForwardSlashes(programFolder);
    ASSERT_EQ(host.Started.size(), 1u);
    EXPECT_EQ(host.Started[0].Program, slashed + "gnuplot/bin/wgnuplot" + ProgramSuffix);
    EXPECT_EQ(host.Started[0].Parameter, "genere.plt");
    EXPECT_EQ(host.Started[0].WorkingFolder, slashed + "tmp/");
}

} // namespace

TEST(ShowInstance, DataFileOfEachPreset) {
    // Spot values worked out apart from the program: X and Y cut (not
    // rounded) to four decimals, each followed by one blank.
    const struct {
        std::size_t Line;
        const char* Text;
    } spots[5][3] = {
        {{2, "28.5316 9.2705 "}, {47, "-27.8115 85.595 "}, {200, "285.3169 -92.705 "}},
        {{2, "29.6306 4.693 "}, {94, "-40.8591 80.1905 "}, {240, "177.7839 -28.1582 "}},
        {{2, "29.2478 6.6756 "}, {66, "-39.0495 81.0871 "}, {280, "292.4783 -66.7562 "}},
        {{2, "29.6306 4.693 "}, {94, "-40.8591 80.1905 "}, {320, "237.0452 -37.5442 "}},
        {{2, "29.5442 5.2094 "}, {85, "-45 77.9422 "}, {360, "295.4423 -52.0944 "}},
    };
    // The rows of spots are matched to Presets by position alone. A preset that is added or moved
    // needs its row added or moved as well, because spots[p] has no bounds check.
    for (std::size_t p = 0; p < Presets.size(); ++p) {
        const TPreset& preset = Presets[p];
        TTestHost host;
        ShowInstance(host, preset.A, preset.B);
        const std::string data = host.ReadFile("tmp/Data.dat");
        const std::vector<std::string> lines = SplitCrLf(data);
        // One line for the centre plus A points on each of B circles. The sum is exact only
        // because the last line has no line end; a final CR LF would add an empty element. ASSERT
        // also protects the fixed indexes used below.
        ASSERT_EQ(lines.size(), std::size_t(preset.A * preset.B + 1)) << preset.Name;
        EXPECT_EQ(lines[0], "0 0 ") << preset.Name;
        // The first point lies at angle 0 on the innermost circle of radius 30, so whole numbers
        // appear without a decimal point.
        EXPECT_EQ(lines[1], std::to_string(30) + " 0 ") << preset.Name;
        EXPECT_FALSE(data.ends_with("\r\n")) << "the last line has no line end";
        for (const auto& spot : spots[p])
            EXPECT_EQ(lines[spot.Line], spot.Text) << preset.Name;
        for (const std::string& line : lines) {
            // Two numbers, each with at most four decimals and one blank after it.
            ASSERT_EQ(std::count(line.begin(), line.end(), ' '), 2) << line;
            EXPECT_TRUE(line.ends_with(' ')) << line;
            // Measures the digits between each point and the blank that follows: in "28.5316 " the
            // point is at 2 and the blank at 7, so 7 - 2 - 1 = 4. Numbers without a point are
            // passed over. The search for the blank succeeds because the line is already known to
            // end in one.
            for (std::size_t dot = line.find('.'); dot != std::string::npos;
                 dot = line.find('.', dot + 1))
                EXPECT_LE(line.find(' ', dot) - dot - 1, 4u) << line;
        }
        ExpectStartedOnce(host, host.ProgramFolder());
    }
}

TEST(ShowInstance, ScriptTitleAndPathsAndTheRegionalSeparator) {
    TTestHost host;
    host.Settings.DecimalSeparator = ',';
    ShowInstance(host, 20, 10);
    // The script is checked by position, counting from 0, so inserting or removing a line in the
    // script template shifts these indexes and those in the ShowSolution tests.
    const std::vector<std::string> script = SplitCrLf(host.ReadFile("tmp/genere.plt"));
    EXPECT_EQ(script[13], "set title \"Une instance avec A=20 B=10\"");
    EXPECT_EQ(script[15], "plot \"" + WithForwardSlashes(host.PathOf("tmp/Data.dat")) + "\"");
    EXPECT_EQ(script[26],
              "set output \"" + WithForwardSlashes(host.PathOf("tmp/courbe.gif")) + "\"");
    // Reals are written with the user's decimal separator.
    EXPECT_EQ(SplitCrLf(host.ReadFile("tmp/Data.dat"))[2], "28,5316 9,2705 ");
}

TEST(ShowInstance, EmptyInstanceIsTheCentreAlone) {
    TTestHost host;
    // With A = 0 no circle has a point, whatever B is. The centre is still written and gnuplot is
    // still started, so an empty instance is not an error.
    ShowInstance(host, 0, 7);
    EXPECT_EQ(host.ReadFile("tmp/Data.dat"), "0 0 ");
    EXPECT_EQ(host.Started.size(), 1u);
}

TEST(ShowInstance, PointBeyond300IsReportedFirstAndTheCommandGoesOn) {
    TTestHost host;
    ShowInstance(host, 1, 11); // the eleventh circle has radius 330
    // Exactly one message is expected, and it does not stop the command: the point is written with
    // its real radius, 11 * 30 = 330, and gnuplot starts.
    EXPECT_EQ(host.Messages, std::vector<std::string>{"error"});
    EXPECT_EQ(SplitCrLf(host.ReadFile("tmp/Data.dat")).back(), "330 0 ");
    EXPECT_EQ(host.Started.size(), 1u);

    // The message comes before any file is touched.
    TTestHost noTmp;
    // fs::remove deletes a folder only if it is empty, which holds here because no command has run
    // on this host yet.
    fs::remove(noTmp.PathOf("tmp"));
    const auto failure = IOFailureOf([&] { ShowInstance(noTmp, 1, 11); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 3);
    // The command failed on the missing folder, yet the message is there, which proves that the
    // range check runs before Data.dat is opened.
    EXPECT_EQ(noTmp.Messages, std::vector<std::string>{"error"});
}

TEST(ShowSolution, DataFileFromTheSolutionFile) {
    // Unlike the instance data, these lines have no trailing blank and the last one does end in CR
    // LF. Reading goes by numbers rather than lines: in "1\r\n2 3\r\n4 5" the 1 takes 2 as its Y,
    // the rest of that line (3) is dropped, and the next pair is 4 5. The split literal after
    // Ctrl-Z is needed because a hex escape takes in all hex digits that follow, so the 5 would
    // become part of it.
    const struct {
        const char* Case;
        std::string Solution;
        std::string Data;
    } cases[] = {
        {"reals as read, no trailing blank", "10 20\r\n-40 35.0\r\n1e2 0\r\n",
         "10 20\r\n-40 35\r\n100 0\r\n"},
        {"last line without line end", "10 20\r\n-40 35.0", "10 20\r\n-40 35\r\n"},
        {"empty lines after the last pair add 0 0 once", "10 20\r\n\r\n\r\n\r\n",
         "10 20\r\n0 0\r\n"},
        {"blank lines too", "10 20\r\n   \r\n\t\r\n", "10 20\r\n0 0\r\n"},
        {"a single number takes Y from the next line", "1\r\n2 3\r\n4 5\r\n", "1 2\r\n4 5\r\n"},
        {"only the first two numbers count", "1 2 3\r\n4 5 6 7\r\n", "1 2\r\n4 5\r\n"},
        {"LF alone ends lines too", "1 2\n3 4\n", "1 2\r\n3 4\r\n"},
        {"Ctrl-Z completes the pair with 0 and ends the data", "1 2\r\n3\x1A 4\r\n5 6\r\n",
         "1 2\r\n3 0\r\n"},
        {"Ctrl-Z at a line start",
         "1 2\r\n\x1A"
         "5 6\r\n",
         "1 2\r\n"},
        {"no rounding, 15 digits, zero without sign", "0.1 -0\r\n0.123456789012345678 1E-5\r\n",
         "0.1 0\r\n0.123456789012346 1E-5\r\n"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        TTestHost host;
        host.WriteFile("Solution/Solution.txt", c.Solution);
        ShowSolution(host, 20, 10);
        EXPECT_EQ(host.ReadFile("tmp/Data.dat"), c.Data) << c.Case;
        // Holds for the empty file too: no pairs is a valid solution, and the script and the start
        // still follow.
        EXPECT_TRUE(host.Exists("tmp/genere.plt")) << c.Case;
        ExpectStartedOnce(host, host.ProgramFolder());
    }
}

// A file longer than the buffers, of the usual lines and now and then
// another, as token by token; a failure far in says its line and token.
TEST(ShowSolution, LongFileOfUsualAndOtherLinesAsTokenByToken) {
    const char* const others[][3] = {
        // the line, and the two tokens that count
        {"1e2 5\r\n", "1e2", "5"},
        {"0.5 +3.50\n", "0.5", "+3.50"},
        {"  7.25 8.125 9\r\n", "7.25", "8.125"},
        {"-0.000 12345678901234567.5\r\n", "-0.000", "12345678901234567.5"},
    };
    std::string solution, data;
    const TRegionalSettings settings = TTestHost().RegionalSettings();
    // Builds the input and the expected output together. The expected line comes from parsing the
    // two tokens singly and formatting them with RealText, so the command's result on the whole
    // file is compared with the plain token routines. A failed ASSERT returns from the lambda
    // only.
    const auto add = [&](const std::string& line, const std::string& x, const std::string& y) {
        solution += line;
        double a = 0, b = 0;
        ASSERT_EQ(ParseRealToken(x, a), TTokenResult::Ok);
        ASSERT_EQ(ParseRealToken(y, b), TTokenResult::Ok);
        data += RealText(a, settings) + " " + RealText(b, settings) + "\r\n";
    };
    int lines = 0;
    for (; solution.size() < 1'500'000; ++lines) {
        if (lines % 97 == 96) {
            const auto& other = others[lines / 97 % std::size(others)];
            add(other[0], other[1], other[2]);
            continue;
        }
        // Varies the usual lines in value, length and line end. For lines = 5 this gives x =
        // "5.100005" and y = "-6.25000" followed by CR LF; even numbers get LF alone. The zeros at
        // the end of y must vanish in Data.dat.
        const std::string x = std::to_string(lines % 600) + "." + std::to_string(100000 + lines);
        const std::string y = "-" + std::to_string(lines % 7 + 1) + ".250" +
                              std::string(static_cast<std::size_t>(lines % 3), '0');
        add(x + " " + y + (lines % 2 ? "\r\n" : "\n"), x, y);
    }
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", solution);
    ShowSolution(host, 20, 10);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, over a million
    // characters, on a mismatch.
    EXPECT_TRUE(host.ReadFile("tmp/Data.dat") == data) << "Data.dat differs";

    // The bad line is followed by a second copy of the good ones. Data.dat must hold the first
    // copy only, so nothing after the failure is read into it.
    host.WriteFile("Solution/Solution.txt", solution + "5.5 6.x\r\n" + solution);
    const auto failure = IOFailureOf([&] { ShowSolution(host, 20, 10); });
    ASSERT_TRUE(failure);
    // Place.Line counts from 1 and the good lines come first, so the bad one is number lines + 1.
    EXPECT_EQ(failure->Place.Line, lines + 1);
    EXPECT_EQ(failure->Place.Token, "6.x");
    EXPECT_TRUE(host.ReadFile("tmp/Data.dat") == data) << "the pairs before it";
}

TEST(ShowSolution, TitleIsTheGivenAAndBAndThePlotsJoinThePoints) {
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", "0 0\r\n300 300\r\n");
    // The file holds two points, which does not fit 40 and 6: the title takes the arguments and
    // nothing is checked against the file.
    ShowSolution(host, 40, 6);
    const std::vector<std::string> script = SplitCrLf(host.ReadFile("tmp/genere.plt"));
    EXPECT_EQ(script[13], "set title \"Une solution pour A=40 B=6\"");
    EXPECT_EQ(script[15],
              "plot \"" + WithForwardSlashes(host.PathOf("tmp/Data.dat")) + "\" with lines");
    EXPECT_EQ(script[17],
              "set output \"" + WithForwardSlashes(host.PathOf("tmp/Solution.emf")) + "\"");
}

TEST(ShowSolution, InvalidOrHugeNumbersEndTheCommandWithThePairsBeforeThem) {
    const struct {
        std::string Solution;
        std::string Data;
        // Tells which exception type must arrive: TOverflowError for a well-formed number too
        // large for a double, such as 1E400, and TIOError with code 106 for text that is no
        // number.
        bool Overflow;
    } cases[] = {
        {"1,5 2,5\r\n3 4\r\n", "", false}, // decimal commas fail at once
        {"1 2\r\n3 4\r\n5,5 6\r\n", "1 2\r\n3 4\r\n", false},
        {"1 2\r\n3 x\r\n", "1 2\r\n", false},
        {"1 2\r\n1E400 0\r\n", "1 2\r\n", true},
    };
    for (const auto& c : cases) {
        TTestHost host;
        host.WriteFile("Solution/Solution.txt", c.Solution);
        try {
            ShowSolution(host, 20, 10);
            ADD_FAILURE() << "no failure for " << c.Solution;
        } catch (const TIOError& failure) {
            EXPECT_FALSE(c.Overflow);
            EXPECT_EQ(failure.Code, 106);
            EXPECT_EQ(failure.Message, "Saisie numérique incorrecte");
        } catch (const TOverflowError& failure) {
            EXPECT_TRUE(c.Overflow);
            EXPECT_EQ(failure.Message, "Débordement en virgule flottante");
        }
        // The pairs written before the failure stay, the files are closed.
        EXPECT_EQ(host.ReadFile("tmp/Data.dat"), c.Data) << c.Solution;
        // The script is written after the data, and the start comes last, so a failure while
        // reading leaves neither.
        EXPECT_FALSE(host.Exists("tmp/genere.plt"));
        EXPECT_TRUE(host.Started.empty());
    }
}

TEST(PlotCommands, FailuresAndWhatTheyLeaveOnDisk) {
    enum TCommand { Instance, Solution };
    const struct {
        const char* Case;
        TCommand Command;
        // Runs after a valid Solution.txt has been written, so a case only has to break the one
        // thing it is about.
        std::function<void(TTestHost&)> Prepare;
        int32_t Code;
        std::string Message;
        // An empty string means that the file exists with no content, which differs from no file
        // at all. ShowSolution opens Data.dat for writing before it opens the solution, so a
        // missing solution still empties older data.
        std::optional<std::string> DataAfter; // nothing: no Data.dat
    } cases[] = {
        {"instance, tmp missing", Instance, [](TTestHost& h) { fs::remove(h.PathOf("tmp")); }, 3,
         "Nom de fichier incorrect", std::nullopt},
        {"solution, tmp missing: fails before the solution file is opened", Solution,
         [](TTestHost& h) { fs::remove(h.PathOf("tmp")); }, 3, "Nom de fichier incorrect",
         std::nullopt},
        {"solution, Solution.txt missing: an older Data.dat is emptied", Solution,
         [](TTestHost& h) {
             fs::remove(h.PathOf("Solution/Solution.txt"));
             h.WriteFile("tmp/Data.dat", "1 2\r\n");
         },
         2, "Fichier introuvable", ""},
        {"solution, Solution folder missing", Solution,
         [](TTestHost& h) { fs::remove_all(h.PathOf("Solution")); }, 3, "Nom de fichier incorrect",
         ""},
        {"instance, Data.dat not writable", Instance,
         [](TTestHost& h) { fs::create_directory(h.PathOf("tmp/Data.dat")); }, 5,
         "Accès au fichier refusé", std::nullopt},
        {"instance, full disk under Data.dat", Instance,
         [](TTestHost& h) { FillDiskAt(h.PathOf("tmp/Data.dat")); }, 28, "Erreur E/S 28", ""},
        {"solution, full disk under Data.dat", Solution,
         [](TTestHost& h) { FillDiskAt(h.PathOf("tmp/Data.dat")); }, 28, "Erreur E/S 28", ""},
    };
    for (const auto& c : cases) {
        // Code 28 can only be provoked where the disk faults are available; the other cases run
        // everywhere.
        if (c.Code == 28 && !DiskFaults) continue;
        TTestHost host;
        host.WriteFile("Solution/Solution.txt", "1 2\r\n");
        c.Prepare(host);
        const auto failure = IOFailureOf([&] {
            if (c.Command == Instance)
                ShowInstance(host, 20, 10);
            else
                ShowSolution(host, 20, 10);
        });
        // Comes before the ASSERT, so it is also done when a case ends the test early.
        EmptyDiskAt(host.PathOf("tmp/Data.dat"));
        ASSERT_TRUE(failure) << c.Case;
        EXPECT_EQ(failure->Code, c.Code) << c.Case;
        EXPECT_EQ(failure->Message, c.Message) << c.Case;
        // Asks for a regular file because one case puts a folder named Data.dat in the way, which
        // must not count as data made by the command.
        const bool dataMade = fs::is_regular_file(host.PathOf("tmp/Data.dat"));
        EXPECT_EQ(dataMade, c.DataAfter.has_value()) << c.Case;
        if (c.DataAfter && dataMade) {
            EXPECT_EQ(host.ReadFile("tmp/Data.dat"), *c.DataAfter) << c.Case;
        }
        EXPECT_FALSE(host.Exists("tmp/genere.plt")) << c.Case;
        EXPECT_TRUE(host.Started.empty()) << c.Case;
    }
}

TEST(PlotCommands, ScriptFailureLeavesDataCompleteAndStartsNothing) {
    if (!DiskFaults) GTEST_SKIP() << "no full disk on this system";
    for (bool solution : {false, true}) {
        TTestHost host;
        host.WriteFile("Solution/Solution.txt", "1 2\r\n");
        // Lives until the end of the loop body and is destroyed before the host, which is declared
        // earlier. Only the script is hit, so Data.dat can be written in full.
        const TFullDisk full(host.PathOf("tmp/genere.plt"));
        const auto failure = IOFailureOf([&] {
            if (solution)
                ShowSolution(host, 20, 10);
            else
                ShowInstance(host, 20, 10);
        });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Code, 28);
        const std::string data = host.ReadFile("tmp/Data.dat");
        if (solution)
            EXPECT_EQ(data, "1 2\r\n");
        else
            EXPECT_TRUE(data.ends_with("\r\n285.3169 -92.705 ")) << "Data.dat incomplete";
        EXPECT_TRUE(host.Started.empty());
    }
}

TEST(PlotCommands, BackslashesBecomeSlashesInTmpAndGnuplotPathsOnly) {
    if (PathSeparator == '\\') GTEST_SKIP() << "a backslash is a folder separator on this system";
    // Two folders: "a\b" holds the solution, "a/b" the tmp folder.
    TFolderHost slashed("a\\b/");
    fs::create_directories(slashed.PathOf("a/b/tmp"));
    slashed.WriteFile("a\\b/Solution/Solution.txt", "7 8\r\n");
    ShowSolution(slashed, 20, 10);
    EXPECT_EQ(slashed.ReadFile("a/b/tmp/Data.dat"), "7 8\r\n");
    // This tmp folder exists, so a command that kept the backslash would have succeeded there
    // unnoticed without this check.
    EXPECT_FALSE(fs::exists(slashed.PathOf("a\\b/tmp/Data.dat")));
    const std::string programFolder = slashed.PathOf("a/b/");
    ExpectStartedOnce(slashed, programFolder);
    EXPECT_EQ(SplitCrLf(slashed.ReadFile("a/b/tmp/genere.plt"))[15],
              "plot \"" + programFolder + "tmp/Data.dat\" with lines");
}

TEST(PlotCommands, UnsafeTmpFolderIsRefusedBeforeAnythingIsWritten) {
    // The path ends up between double quotes in the script. A quote or a line end would break that
    // string, and gnuplot runs text between backquotes as a shell command even inside double
    // quotes.
    for (const std::string name :
         {"a`touch pwned`/", "say \"hi\"/", "line\nend/", "tab\there/", "unit\x1F/"}) {
        for (bool solution : {false, true}) {
            TFolderHost host(name);
            // Windows allows neither a double quote nor control characters in names.
            const bool made = fs::is_directory(host.Folder);
            if (made) host.WriteFile(name + "Solution/Solution.txt", "1 2\r\n");
            try {
                if (solution)
                    ShowSolution(host, 20, 10);
                else
                    ShowInstance(host, 20, 10);
                ADD_FAILURE() << "accepted " << name;
            } catch (const TUnsafePathError& failure) {
                EXPECT_EQ(failure.Message, "Caractère interdit dans le chemin du dossier tmp");
            }
            if (made) {
                // Not even an empty Data.dat may be left. The query needs an existing folder, as
                // fs::is_empty throws for a missing one.
                EXPECT_TRUE(fs::is_empty(host.Folder + "tmp")) << name;
            }
            EXPECT_TRUE(host.Started.empty());
        }
    }
}

TEST(PlotCommands, OtherFolderNamesGoInUnaltered) {
    // The literal is split after the é because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    const std::string name = "mes donn\xC3\xA9"
                             "es $HOME @x 'q' (1)/";
    TFolderHost host(name);
    host.WriteFile(name + "Solution/Solution.txt", "1 2\r\n");
    ShowSolution(host, 20, 10);
    std::string named = WithForwardSlashes(host.Folder);
#ifdef _WIN32
    // In the ANSI code page, which gnuplot reads file names in: é is 0xE9.
    named.replace(named.find("\xC3\xA9"), 2, "\xE9");
#endif
    EXPECT_EQ(SplitCrLf(host.ReadFile(name + "tmp/genere.plt"))[15],
              "plot \"" + named + "tmp/Data.dat\" with lines");
    // The start still gets the folder as the host gave it; the code page conversion applies to the
    // text of the script only.
    ExpectStartedOnce(host, host.Folder);
}
