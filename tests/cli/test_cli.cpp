// geninst-cli as scripts use it: arguments, exit status, the two outputs.
#include "cli/cli.h"
#include "cli/output.h"
#include "support/cli_run.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/child_process.h"

#include <sys/stat.h>
#endif

using geninst::testing::ReadWholeFile;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;

namespace {

using Result = geninst::testing::TProgramResult;

// Runs geninst-cli's commands with `arguments` in `workingFolder`, in this
// process.
Result RunCli(const std::vector<std::string>& arguments,
              const std::string& workingFolder = geninst::testing::RootFolder) {
    return geninst::testing::RunCommandLine(arguments, workingFolder);
}

// Three lines that the reading skips, then a data line for each preset, H1 to H5. The leading
// counts equal A x B: 20 x 10 = 200, 40 x 6 = 240, and so on to 36 x 10 = 360. The first line also
// carries two records of four numbers. No line ends in a blank, since a blank there would send the
// reading on into the next line.
const std::string WorkedExample =
    "a\r\nb\r\nc\r\n200 -50 40 750.25 3 60 -10 1200 7\r\n240\r\n280\r\n320\r\n360\r\n";

} // namespace

// The lower-case "h2" and "h5" show that a preset's name is taken in either case, while the file
// name keeps its capital H.
TEST(CommandLine, GeneratesThePresets) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
    const struct {
        const char* Name;
        const char* File;
        // Five comment lines, a header, the records, the "0 0 " line and the points: H1 has 5 + 1
        // + 2 + 1 + 200 = 209, and H2, without records, 5 + 1 + 0 + 1 + 240 = 247.
        std::size_t Lines;
    } presets[] = {{"H1", "Fendru_H_1_Instance_20_10.txt", 209},
                   {"h2", "Fendru_H_2_Instance_40_6.txt", 247},
                   {"H3", "Fendru_H_3_Instance_28_10.txt", 287},
                   {"H4", "Fendru_H_4_Instance_40_8.txt", 327},
                   {"h5", "Fendru_H_5_Instance_36_10.txt", 367}};
    for (const auto& p : presets) {
        const Result r = RunCli({"--folder", host.ProgramFolder(), "generate", p.Name});
        EXPECT_EQ(r.Exit, 0) << p.Name << r.Err;
        // Standard output carries the path of the written file and nothing else, so a script can
        // use it as it stands.
        EXPECT_EQ(r.Out, host.PathOf(std::string("Data/") + p.File) + "\n");
        EXPECT_EQ(r.Err, "");
        const std::string text = host.ReadFile(std::string("Data/") + p.File);
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), p.Lines);
    }
}

// A and B are free here, and the folder is named relative to the working folder of the run.
TEST(CommandLine, GeneratesAnyInstanceWithARelativeFolder) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
    std::filesystem::path folder(host.ProgramFolder());
    // The program folder's path ends in a separator, so the first parent_path only drops that; the
    // second one reaches the folder above.
    const std::string parent = folder.parent_path().parent_path().string();
    const std::string relative = folder.parent_path().filename().string();
    Result r = RunCli({"--folder", relative, "generate", "--a", "20", "--b", "11", "--preset", "7"},
                      parent);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // The folder went in as a relative name, but the path comes out in full.
    EXPECT_EQ(r.Out, host.PathOf("Data/Fendru_H_7_Instance_20_11.txt") + "\n");
    // "." in the folder's path is not printed.
    const std::string dot = std::string(".") + geninst::PathSeparator;
    EXPECT_EQ(RunCli({"--folder", dot + relative + geninst::PathSeparator + ".", "generate", "--a",
                      "20", "--b", "11", "--preset", "7"},
                     parent)
                  .Out,
              r.Out);
    // Circle 11 (radius 330) leaves -300..300 at twelve points: each message
    // "error" as the window shows it, after a line that says which point.
    const struct {
        // With A = 20 the points of a circle lie 18 degrees apart, and point 1 is at angle 0.
        // Point 2 has X = 330 x cos 18° = 313.85, which is outside; point 3 has 330 x cos 36° =
        // 266.97, which is inside and so not listed.
        int Point;
        const char* Coordinate;
    } outside[] = {
        {1, "X is 330"},   {2, "X is 313.8486503774007"},   {5, "Y is 313.8486503774007"},
        {6, "Y is 330"},   {7, "Y is 313.8486503774007"},   {10, "X is -313.8486503774007"},
        {11, "X is -330"}, {12, "X is -313.8486503774007"}, {15, "Y is -313.8486503774007"},
        {16, "Y is -330"}, {17, "Y is -313.8486503774007"}, {20, "X is 313.8486503774007"}};
    // The expected text is built in the order of the points and later compared with the whole of
    // standard error, so a message too many, too few or out of place fails.
    std::string messages;
    for (const auto& point : outside)
        messages += "geninst-cli: circle 11, point " + std::to_string(point.Point) + ": " +
                    point.Coordinate + ", outside -300..300\nerror\n";
    // Preset 7 reads past the file's data lines.
    EXPECT_EQ(r.Err, messages + "geninst-cli: warning: the data line gives 0 points, the instance "
                                "A=20 B=11 has 220: the file has no point lines\n");

    // --folder=DIR, and the window's integer syntax for A and B.
    r = RunCli({"--folder=" + host.ProgramFolder(), "generate", "--b", "10", "--a", "$14"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // "$14" is hexadecimal for 20, and without --preset the number after "H_" is 0.
    EXPECT_TRUE(host.Exists("Data/Fendru_H_0_Instance_20_10.txt"));
}

// Exit status 1 stands for a run that failed although its command line was right; standard output
// then stays empty, so a script cannot take a path from it.
TEST(CommandLine, FailuresExitOneWithTheFailureBoxText) {
    TTestHost host;
    const struct {
        std::vector<std::string> Arguments;
        const char* Err;
    } cases[] = {
        {{"generate", "H1"}, "Fichier introuvable.\n"},
        {{"generate", "--a", "30", "--b", "20"},
         "Instance hors limites : A=30 B=20 (au plus 500 points)\n"},
    };
    // The first case has the Data folder but no file in it. The second asks for 30 x 20 = 600
    // points, above the limit of 500.
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--folder", host.ProgramFolder()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Result r = RunCli(arguments);
        EXPECT_EQ(r.Exit, 1) << c.Err;
        // Just the end is compared here, because a line that says where the failure lies comes
        // before it.
        EXPECT_TRUE(r.Err.ends_with(c.Err)) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    // With the folder itself gone, the same command gives another text: "Nom de fichier incorrect"
    // in place of "Fichier introuvable".
    std::filesystem::remove_all(host.PathOf("Data"));
    const Result r = RunCli({"--folder", host.ProgramFolder(), "generate", "H1"});
    EXPECT_TRUE(r.Err.ends_with("Nom de fichier incorrect.\n")) << r.Err;
    EXPECT_FALSE(host.Exists("Data")) << "no folder is created";
}

// Status 2 sets a wrong command line apart from a run that failed, which gives 1. No case prepares
// a program folder or a data file, so the refusal has to come from the arguments alone.
TEST(CommandLine, WrongUsageExitsTwoNamingTheArgument) {
    const struct {
        std::vector<std::string> Arguments;
        // Without the "geninst-cli: " in front, which the loop adds. The numbers 2147483648, 256
        // and -1 lie one step outside their ranges, so they test the bounds themselves.
        std::string FirstLine; // of standard error
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"generate"}, "give a preset name, or both --a and --b"},
        {{"generate", "H6"}, "unknown preset 'H6' (H1 to H5)"},
        // A dash before a digit makes a number, not a short option: from -0 to -9.
        {{"generate", "-0"}, "unknown preset '-0' (H1 to H5)"},
        {{"generate", "-9"}, "unknown preset '-9' (H1 to H5)"},
        {{"generate", "H1", "extra"}, "unexpected word 'extra'"},
        {{"generate", "H1", "--a", "20", "--b", "10"}, "give a preset name or --a, not both"},
        {{"generate", "H1", "--preset", "3"}, "give a preset name or --preset, not both"},
        {{"generate", "--a", "20"}, "--a needs --b"},
        {{"generate", "--a", "20", "--b"}, "--b needs a value: B"},
        {{"generate", "--a", "abc", "--b", "10"},
         "--a takes an integer from -2147483648 to 2147483647, not 'abc'"},
        {{"generate", "--a", "2147483648", "--b", "10"},
         "--a takes an integer from -2147483648 to 2147483647, not '2147483648'"},
        // B is read first, as the window reads it.
        {{"instance", "--a", "x", "--b", "y"},
         "--b takes an integer from -2147483648 to 2147483647, not 'y'"},
        {{"solution", "--a", "20", "--b", "1 0"},
         "--b takes an integer from -2147483648 to 2147483647, not '1 0'"},
        {{"generate", "--a", "20", "--a", "21", "--b", "10"}, "--a is given twice"},
        {{"generate", "--a", "20", "--b", "10", "--preset", "256"},
         "--preset takes an integer from 0 to 255, not '256'"},
        {{"generate", "--a", "20", "--b", "10", "--preset", "-1"},
         "--preset takes an integer from 0 to 255, not '-1'"},
        {{"generate", "--a", "20", "--b", "10", "--preset=x"},
         "--preset takes an integer from 0 to 255, not 'x'"},
        {{"generate", "--a", "20", "--b", "10", "--colour", "red"}, "unknown option --colour"},
        {{"instance", "--a", "20", "--b", "10", "--preset", "1"}, "unknown option --preset"},
        {{"presets", "extra"}, "unexpected word 'extra'"},
        {{"--folder"}, "--folder needs a value: DIR"},
        {{"--folder", "/tmp", "--folder", "/tmp", "presets"}, "--folder is given twice"},

    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.Arguments);
        // The list of arguments serves as the label of a failed case, since the table has no
        // names.
        const std::string arguments = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(r.Exit, 2) << arguments;
        // What follows the first line is the usage text, looked for separately below.
        EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')), "geninst-cli: " + c.FirstLine) << arguments;
        EXPECT_NE(r.Err.find("Usage: geninst-cli"), std::string::npos) << arguments;
        EXPECT_EQ(r.Out, "") << arguments;
    }
}

// What is asked for goes to standard output with status 0, unlike the usage text after a wrong
// command line, which goes to standard error.
TEST(CommandLine, HelpVersionAndPresets) {
    Result r = RunCli({"--help"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_NE(r.Out.find("Usage: geninst-cli [--folder DIR] COMMAND"), std::string::npos);
    for (const char* needed :
         {"at most 500 points", "generate", "export", "instance", "solution", "check", "presets"})
        EXPECT_NE(r.Out.find(needed), std::string::npos) << needed;
    // Where the program folder and gnuplot are: each system has its own.
    const struct {
        // Absent holds the spellings of the other system, so a help text that mixes the two fails,
        // even if it also has what is needed.
        std::vector<const char*> Needed, Absent;
    } system =
#ifdef _WIN32
        {{"gnuplot\\bin\\wgnuplot.exe", "DIR\\Data\\", "(default: the folder of geninst-cli)"},
         {"gnuplot/bin", "DIR/", "XDG_DATA_HOME", ".local"}};
#else
        {{"gnuplot/bin/wgnuplot", "DIR/Data/", "otherwise your own $XDG_DATA_HOME/geninst/"},
         {"wgnuplot.exe", "\\"}};
#endif
    for (const char* needed : system.Needed)
        EXPECT_NE(r.Out.find(needed), std::string::npos) << needed;
    for (const char* absent : system.Absent)
        EXPECT_EQ(r.Out.find(absent), std::string::npos) << absent;

    // "(required)" is part of the expected text for some options, so the help has to mark them as
    // such.
    const struct {
        const char* Command;
        std::vector<const char*> Needed;
    } commands[] = {
        {"generate", {"--preset N"}},
        {"export",
         {"--preset N", "--capacity Q (required)", "--vehicles K", "--max-distance L",
          "--service-time S", "--output FILE"}},
        {"instance", {"--no-wait", "--output PREFIX", "--verbose"}},
        {"solution", {"--no-wait", "--sol FILE", "--output PREFIX", "--verbose"}},
        {"figure",
         {"--sol FILE", "--format LIST", "--output PREFIX", "--title TEXT", "--size W,H",
          "or the path of a CVRP instance file"}},
        {"check",
         {"--sol FILE (required)", "--capacity Q", "--max-distance L", "--service-time S",
          "--rounding nint|round|trunc|dimacs|exact|none", "--json",
          "or the path of a CVRP instance file"}},
    };
    // The help is given although required options such as --capacity are missing: it has to be
    // handled before the arguments are checked.
    for (const auto& c : commands) {
        r = RunCli({c.Command, "--help"});
        EXPECT_EQ(r.Exit, 0) << c.Command;
        EXPECT_NE(r.Out.find(std::string("Usage: geninst-cli ") + c.Command), std::string::npos);
        // --a is common to the commands in this table and therefore tested here instead of in each
        // row.
        EXPECT_NE(r.Out.find("--a A"), std::string::npos) << c.Command;
        for (const char* needed : c.Needed)
            EXPECT_NE(r.Out.find(needed), std::string::npos) << c.Command << ": " << needed;
    }

    r = RunCli({"--version"});
    EXPECT_EQ(r.Exit, 0);
    // The build supplies GENINST_VERSION, so the test need not change with a new version.
    EXPECT_EQ(r.Out, std::string("geninst-cli ") + GENINST_VERSION + "\n");

    r = RunCli({"presets"});
    EXPECT_EQ(r.Exit, 0);
    // The names are those that "generate" writes for the same presets; a change to one has to be
    // made in both tests.
    EXPECT_EQ(r.Out, "H1  A=20  B=10  Fendru_H_1_Instance_20_10.txt\n"
                     "H2  A=40  B=6  Fendru_H_2_Instance_40_6.txt\n"
                     "H3  A=28  B=10  Fendru_H_3_Instance_28_10.txt\n"
                     "H4  A=40  B=8  Fendru_H_4_Instance_40_8.txt\n"
                     "H5  A=36  B=10  Fendru_H_5_Instance_36_10.txt\n");
}

TEST(CommandLine, WithoutFolderUsesTheProgramFolder) {
    // The build lays out the program folder beside geninst-cli, with the sample.
    const Result r = RunCli({"generate", "H3"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // GENINST_CLI is the path of the built program. make_preferred turns its slashes into the
    // system's own, as the printed path has them.
    const std::string folder =
        std::filesystem::path(GENINST_CLI).make_preferred().parent_path().string();
    EXPECT_EQ(r.Out, folder + geninst::PathSeparator + "Data" + geninst::PathSeparator +
                         "Fendru_H_3_Instance_28_10.txt\n");
}

// Standard error has two parts: a line for the reader of a terminal or log that says which file,
// line and word, then the text that the failure box would show.
TEST(CommandLine, FailuresSayWhereBeforeTheFailureBoxText) {
    const std::string runOn = "a\r\nb\r\nc\r\n200 -50 40 750.25 3 \r\nH2 data\r\n";
    // A count and six records of four numbers, the most that are permitted. The blank added at the
    // end makes the reading look for a seventh.
    std::string seven = "a\r\nb\r\nc\r\n1";
    for (int i = 0; i < 6; ++i)
        seven += " 1 2 3.5 4";
    seven += " \r\n";
    const struct {
        const char* What;
        std::string Source;   // Data/Data_From_Fendru.txt; none when empty
        std::string Solution; // Solution/Solution.txt; none when empty
        std::vector<std::string> Arguments;
        // A null pointer stands for a failure that concerns no file, as with A and B out of range;
        // the expected line then begins with the explanation.
        const char* File;  // the file the failure concerns, below the program folder; or none
        std::string Where; // the rest of the line before the failure text
        // The text ends as FailureBoxText leaves it: a full stop after a letter, none after the
        // ")" of "(au plus 6)".
        std::string Failure;
    } cases[] = {
        {"a decimal comma in the solution",
         "",
         "10 20\r\n1,5 2,5\r\n",
         {"solution", "H1"},
         "Solution/Solution.txt",
         ", line 2, at '1,5': a decimal comma: Solution.txt takes numbers "
         "with a point as decimal separator (1.5, not 1,5)",
         "Saisie numérique incorrecte."},
        {"no number in the solution",
         "",
         "10 20\r\n\r\n30 forty\r\n",
         {"solution", "H1"},
         "Solution/Solution.txt",
         ", line 3, at 'forty': 'forty' is no number",
         "Saisie numérique incorrecte."},
        {"a number too large",
         "",
         "1e999 0\r\n",
         {"solution", "H1"},
         "Solution/Solution.txt",
         ", line 1, at '1e999': '1e999' is too large for a real number",
         "Débordement en virgule flottante."},
        {"no solution file",
         "",
         "",
         {"solution", "H1"},
         "Solution/Solution.txt",
         ": the file does not exist",
         "Fichier introuvable."},
        {"no source data file",
         "",
         "",
         {"generate", "H1"},
         "Data/Data_From_Fendru.txt",
         ": the file does not exist",
         "Fichier introuvable."},
        {"a data line run on into the next",
         runOn,
         "",
         {"generate", "H1"},
         "Data/Data_From_Fendru.txt",
         ", line 5, at 'H2': line 4 ends with a blank after its last "
         "number, so the reading went on into line 5: remove the blank",
         "Saisie numérique incorrecte."},
        {"a seventh record after a blank",
         seven,
         "",
         {"generate", "H1"},
         "Data/Data_From_Fendru.txt",
         ", line 4: the line ends with a blank after its last number, "
         "so the reading looked for a further record: remove the blank",
         "Trop d'enregistrements sur la ligne de données (au plus 6)"},
        {"too many points",
         "a\r\nb\r\nc\r\n501\r\n",
         "",
         {"generate", "H1"},
         "Data/Data_From_Fendru.txt",
         ", line 4, at '501'",
         "Nombre de points trop grand : 501 (au plus 500)"},
        {"too large an instance",
         "",
         "",
         {"generate", "--a", "30", "--b", "20"},
         nullptr,
         "an instance has at most 500 points: A and B from 0 to 500, A x B at most 500",
         "Instance hors limites : A=30 B=20 (au plus 500 points)"},
    };
    // A new program folder for each case keeps the files of one from hiding the missing files of
    // the next.
    for (const auto& c : cases) {
        TTestHost host;
        if (!c.Source.empty()) host.WriteFile("Data/Data_From_Fendru.txt", c.Source);
        if (!c.Solution.empty()) host.WriteFile("Solution/Solution.txt", c.Solution);
        std::vector<std::string> arguments{"--folder", host.ProgramFolder()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Result r = RunCli(arguments);
        const std::string where = (c.File ? host.PathOf(c.File) : "") + c.Where;
        EXPECT_EQ(r.Exit, 1) << c.What;
        // The whole of standard error is compared, so a further warning would fail the case too.
        EXPECT_EQ(r.Err, "geninst-cli: " + where + "\n" + c.Failure + "\n") << c.What;
        EXPECT_EQ(r.Out, "") << c.What;
    }
    // LF line ends (an editor's or git's conversion): said, with the cure.
    {
        TTestHost host;
        // A lone LF does not end the data line. After "200 -50 40 750.25 3" the reading goes on
        // with 240, 1 and 2 as the next record, and 3.5 lands in the fourth place, where it is
        // refused, although it is a valid third number.
        host.WriteFile("Data/Data_From_Fendru.txt",
                       "a\nb\nc\n200 -50 40 750.25 3\n240 1 2 3.5 4\n");
        const std::string file = host.PathOf("Data/Data_From_Fendru.txt");
        const Result r = RunCli({"--folder", host.ProgramFolder(), "generate", "H1"});
        EXPECT_EQ(r.Exit, 1);
        EXPECT_EQ(r.Err, "geninst-cli: " + file +
                             ", line 5, at '3.5': '3.5' is no number; its lines end in LF alone, "
                             "where CR LF is expected (an editor or git converted them): convert "
                             "it back, for example with unix2dos " +
                             file +
                             " (Debian package dos2unix)\nSaisie num\xC3\xA9rique incorrecte.\n");
    }
    // A folder that is not there is named as such.
    TTestHost host;
    // The closing separator is part of the name given, and the message repeats it as given.
    const std::string typo = host.PathOf("typo/");
    const Result r = RunCli({"--folder", typo, "generate", "H1"});
    // The message names the outermost thing that is missing, the program folder, and not the Data
    // folder that is missing inside it as well.
    EXPECT_EQ(r.Err, "geninst-cli: " + host.PathOf("typo/Data/Data_From_Fendru.txt") +
                         ": the folder " + typo +
                         " does not exist (geninst-cli creates no folders; check --folder)\n"
                         "Nom de fichier incorrect.\n");
}

// A plot command may use the lock only if it is an ordinary file. Whatever else has its name is
// left where it is, and the command stops with status 1.
TEST(CommandLine, PlotCommandsRefuseWhatHasTheLockFilesNameAndSayWhatItIs) {
    const struct {
        const char* What;
        // Puts the obstacle at the lock's path before the command runs.
        std::function<void(const TTestHost& host, const std::string& lock)> Plant;
        std::string Err; // %l the lock file's path
    } cases[] = {
        {"a folder",
         [](const TTestHost&, const std::string& lock) {
             std::filesystem::create_directory(geninst::testing::Utf8Path(lock));
         },
         "geninst-cli: %l is a folder, where the plot commands keep their lock file: remove it, "
         "then plot again\n"},
#ifndef _WIN32
        {"a named pipe",
         [](const TTestHost&, const std::string& lock) { mkfifo(lock.c_str(), 0666); },
         "geninst-cli: %l is a named pipe (FIFO), where the plot commands keep their lock file: "
         "remove it, then plot again\n"},
        {"a link",
         [](const TTestHost& host, const std::string& lock) {
             // The link's target does not exist. Opening the lock through the link with leave to
             // create would make "made" in the program folder, which the last check of the loop
             // looks for.
             std::filesystem::create_symlink(host.PathOf("made"), lock);
         },
         "geninst-cli: %l is a symbolic link, where the plot commands keep their lock file: remove "
         "it, then plot again\n"},
#endif
    };
    // The three commands that plot share the lock, so each obstacle is tried with each of them.
    for (const auto& c : cases)
        for (const char* command : {"instance", "solution", "figure"}) {
            TTestHost host;
            const std::string lock = host.PathOf("tmp/plot.lock");
            c.Plant(host, lock);
            // The folder has no Solution.txt, which "solution" would report if it got that far:
            // the lock has to be dealt with first. Opening the named pipe could also wait for a
            // second party, so that the run would not return.
            const Result r = RunCli({"--folder", host.ProgramFolder(), command, "H1"});
            std::string expected = c.Err;
            // The 2 is the length of "%l". The texts in the table contain it once, and replace
            // would throw if it were absent.
            expected.replace(expected.find("%l"), 2, lock);
            EXPECT_EQ(r.Exit, 1) << c.What << ", " << command;
            EXPECT_EQ(r.Err, expected) << command;
            EXPECT_EQ(r.Out, "") << c.What << ", " << command;
            EXPECT_FALSE(host.Exists("tmp/Data.dat") || host.Exists("tmp/figure.gp"))
                << c.What << ", " << command << ": nothing plotted without the lock";
            EXPECT_FALSE(host.Exists("made")) << c.What;
        }
}

#ifndef _WIN32
// A lock that cannot be made is a warning and not a refusal, unlike an obstacle in its place: the
// plot goes on unprotected.
TEST(CommandLine, APlotWithoutTheLockInAWriteProtectedTmpSaysSo) {
    // The files of an earlier plot stay writable in a tmp folder that is not.
    TTestHost host;
    // These files have to exist before tmp loses its write permission. Writing over an existing
    // file needs permission on the file, while making a new one, as the lock needs, requires it on
    // the folder.
    host.WriteFile("Solution/Solution.txt", "10 20\r\n");
    host.WriteFile("tmp/Data.dat", "");
    host.WriteFile("tmp/genere.plt", "");
    std::filesystem::permissions(host.PathOf("tmp"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    // Permission bits do not hold back root, so the folder is handed over and the command runs as
    // a user for whom they count.
    ASSERT_TRUE(geninst::testing::GiveToUnprivilegedUser(host.ProgramFolder()));
    const auto report = geninst::testing::AsUnprivilegedUser([&]() -> geninst::testing::TReport {
        const Result r = RunCli({"--folder", host.ProgramFolder(), "solution", "H1"});
        // The exit status and the first line are all that is compared; what may follow the warning
        // is left open.
        return {std::to_string(r.Exit), r.Err.substr(0, r.Err.find('\n') + 1)};
    });
    EXPECT_EQ(report, (geninst::testing::TReport{
                          "1", "geninst-cli: warning: cannot make the plot commands' lock file " +
                                   host.PathOf("tmp/plot.lock") +
                                   " (Permission denied), so this plot runs without it: a plot "
                                   "command started meanwhile in the same program folder may "
                                   "write over its files\n"}));
    // Data.dat was empty before the run and now has the bytes of Solution.txt, which shows that
    // the command went on after its warning.
    EXPECT_EQ(host.ReadFile("tmp/Data.dat"), "10 20\r\n") << "plotted all the same";
    // An ordinary user can remove the files in tmp only when the folder is writable again.
    std::filesystem::permissions(host.PathOf("tmp"), std::filesystem::perms::owner_all);
}
#endif

#ifndef _WIN32
// Access refused is said for what was refused: a file one may not read is
// not a read-only file.
TEST(CommandLine, AFileThatMayNotBeReadIsSaidSoNotWriteProtected) {
    const struct {
        const char* What;
        // A leading "%f/" stands for the program folder, whose path is not known until the case
        // has made its host.
        std::vector<std::string> Arguments; // after --folder
        const char* File;                   // made unreadable, below the program folder
        // check ends with 3 when it cannot judge a solution, because its 1 already says "not
        // valid"; the other commands use 1.
        int Exit;
    } cases[] = {
        {"check --sol",
         {"check", "H1", "--sol", "%f/given.sol", "--capacity", "100"},
         "given.sol",
         3},
        {"figure --sol", {"figure", "H1", "--sol", "%f/given.sol"}, "given.sol", 1},
        {"solution --sol", {"solution", "H1", "--sol", "%f/given.sol"}, "given.sol", 1},
        {"the data file", {"generate", "H1"}, "Data/Data_From_Fendru.txt", 1},
    };
    for (const auto& c : cases) {
        TTestHost host;
        host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
        host.WriteFile("given.sol", "Route #1: 1\nCost 1\n");
        // Done after both files are written, because nobody but root could write to the file from
        // here on.
        std::filesystem::permissions(host.PathOf(c.File), std::filesystem::perms::none);
        std::vector<std::string> arguments{"--folder", host.ProgramFolder()};
        for (std::string argument : c.Arguments) {
            // substr(3) drops the "%f/": "%f/given.sol" becomes the full path of given.sol.
            if (argument.starts_with("%f/")) argument = host.PathOf(argument.substr(3));
            arguments.push_back(argument);
        }
        ASSERT_TRUE(geninst::testing::GiveToUnprivilegedUser(host.ProgramFolder()));
        // The run hands back its status and text as strings, and the comparison takes place
        // outside it, with the case's name at hand.
        const auto report =
            geninst::testing::AsUnprivilegedUser([&]() -> geninst::testing::TReport {
                const Result r = RunCli(arguments);
                return {std::to_string(r.Exit), r.Err};
            });
        EXPECT_EQ(report,
                  (geninst::testing::TReport{std::to_string(c.Exit),
                                             "geninst-cli: " + host.PathOf(c.File) +
                                                 ": access refused: you may not read the file\n"
                                                 "Accès au fichier refusé.\n"}))
            << c.What;
    }
}
#endif

// The number of point lines comes from the data line and not from A x B. Where the two differ, the
// file is still written and the status stays 0, but a warning says what it contains.
TEST(CommandLine, PointCountsOtherThanAxBOrNoPointLinesAreSaid) {
    // Preset 0 and preset 1 both use the first data line, with 200 points and one record. Preset 2
    // uses the second, with 100 points and no record, and preset 9 lies beyond the last line.
    const std::string source = "a\r\nb\r\nc\r\n200 1 2 3.5 4\r\n100\r\n";
    const struct {
        std::vector<std::string> Arguments;
        std::string File;
        // For A = 7, B = 3 the instance has 21 points, but the file gets 200 lines, of which the
        // last 200 - 21 = 179 are zeros.
        std::size_t PointLines;
        std::string Warning;
    } cases[] = {
        {{"generate", "H1"}, "Fendru_H_1_Instance_20_10.txt", 200, ""},
        {{"generate", "--a", "7", "--b", "3"},
         "Fendru_H_0_Instance_7_3.txt",
         200,
         "geninst-cli: warning: the data line gives 200 points, the instance A=7 B=3 has 21: the "
         "file has 200 "
         "point lines, of which the last 179, past the instance, are \"0 0 0\"\n"},
        {{"generate", "--a", "20", "--b", "10", "--preset", "2"},
         "Fendru_H_2_Instance_20_10.txt",
         100,
         "geninst-cli: warning: the data line gives 100 points, the instance A=20 B=10 has 200: "
         "the file has "
         "100 point lines, the first 100 of its points\n"},
        // Beyond the data lines of the file: no points at all.
        {{"generate", "--a", "20", "--b", "10", "--preset", "9"},
         "Fendru_H_9_Instance_20_10.txt",
         0,
         "geninst-cli: warning: the data line gives 0 points, the instance A=20 B=10 has 200: the "
         "file has no "
         "point lines\n"},
        // An instance without points, whose data line the file lacks.
        {{"generate", "--a", "0", "--b", "10", "--preset", "9"},
         "Fendru_H_9_Instance_0_10.txt",
         0,
         "geninst-cli: warning: the data line gives 0 points: the file has no point lines\n"},
        {{"generate", "--a", "0", "--b", "0", "--preset", "9"},
         "Fendru_H_9_Instance_0_0.txt",
         0,
         "geninst-cli: warning: the data line gives 0 points: the file has no point lines\n"},
    };
    for (const auto& c : cases) {
        TTestHost host;
        host.WriteFile("Data/Data_From_Fendru.txt", source);
        std::vector<std::string> arguments{"--folder", host.ProgramFolder()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Result r = RunCli(arguments);
        EXPECT_EQ(r.Exit, 0) << c.File;
        EXPECT_EQ(r.Err, c.Warning) << c.File;
        // Written as ever: five comment lines, the header, the records, "0 0 ", the points.
        const std::string text = host.ReadFile("Data/" + c.File);
        // Of the data lines in use, just the one with 200 points has a record.
        const std::size_t records = c.PointLines == 200 ? 1 : 0;
        // This gives 208 lines for 200 points, 107 for 100 and 7 for none.
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
                  5 + 1 + records + 1 + c.PointLines)
            << c.File;
        // More than two arguments picks out the A = 7, B = 3 case. The H1 case also has 200 lines,
        // but there they are real points.
        if (c.PointLines == 200 && c.Arguments.size() > 2) {
            EXPECT_TRUE(text.ends_with("\r\n0 0 0\r\n")) << c.File;
        }
        // Without a data line the header is still written, directly followed by the "0 0 " line
        // that otherwise stands before the points.
        if (c.PointLines == 0) {
            EXPECT_TRUE(text.ends_with("\r\n0 0 999999 0 0 \r\n0 0 \r\n")) << c.File;
        }
    }
}

// The built program runs here in a process of its own, since the date's form depends on the locale
// that it finds in its environment.
TEST(CommandLine, InstanceFileCarriesTodaysDateFromTheClock) {
    // The date as the settings that LANG=C gives write it: the C locale's
    // month/day/year, each without a leading zero and the year in two
    // digits; under wine, which takes the user's locale from LANG, the
    // United States' short date, with the year in four.
    const auto today = [] {
#ifdef _WIN32
        SYSTEMTIME local{};
        GetLocalTime(&local);
        return std::to_string(local.wMonth) + "/" + std::to_string(local.wDay) + "/" +
               std::to_string(local.wYear);
#else
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_mon counts from 0 and tm_year from 1900. For 2007 tm_year is 107, the remainder is 7,
        // and the added zero makes "07".
        return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
               (local.tm_year % 100 < 10 ? "0" : "") + std::to_string(local.tm_year % 100);
#endif
    };
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
    // The date is taken before and after the run, so a run that passes midnight matches one of the
    // two.
    const std::string before = today();
    // LC_ALL, LC_TIME and LC_NUMERIC take precedence over LANG, so LANG=C alone would not settle
    // the form of the date.
    const Result r = geninst::testing::RunProgram(
        {GENINST_CLI, "--folder", host.ProgramFolder(), "generate", "H1"},
        geninst::testing::RootFolder, {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG=C"});
    const std::string after = today();
    ASSERT_EQ(r.Exit, 0) << r.Err;
    const std::string text = host.ReadFile("Data/Fendru_H_1_Instance_20_10.txt");
    // The date is on the second line: the search skips the first CR LF, two characters long, and
    // takes what stands before the next.
    const std::size_t start = text.find("\r\n") + 2;
    const std::string line2 = text.substr(start, text.find("\r\n", start) - start);
    EXPECT_TRUE(line2 == "//--- Date generation : " + before ||
                line2 == "//--- Date generation : " + after)
        << line2 << " is not " << before;
}

// Three starting points are tried: no folder, a folder with a file of the user's, and a folder
// where a file blocks the layout.
TEST(CommandLine, InitLaysOutAProgramFolderAndKeepsWhatIsThere) {
    namespace fs = std::filesystem;
    // The program folder that the build lays out beside geninst-cli is the source from which init
    // takes its files.
    const std::string installed =
        fs::path(GENINST_CLI).make_preferred().parent_path().string() + geninst::PathSeparator;
    const std::string source = ReadWholeFile(installed + "Data/Data_From_Fendru.txt");
    const std::string solution = ReadWholeFile(installed + "Solution/Solution.txt");
    // If the sample were empty, the comparisons below could pass without showing that anything was
    // copied.
    ASSERT_FALSE(source.empty());
    TTempFolder base;

    // A folder that is not there: made whole, and the commands work in it.
    const std::string fresh = base.Path() + "fresh";
    Result r = RunCli({"init", fresh});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // The path is printed with a closing separator, although it was given without one.
    EXPECT_EQ(r.Out, fresh + geninst::PathSeparator + "\n");
    EXPECT_EQ(ReadWholeFile(fresh + "/Data/Data_From_Fendru.txt"), source);
    EXPECT_EQ(ReadWholeFile(fresh + "/Solution/Solution.txt"), solution);
    EXPECT_TRUE(fs::is_directory(fresh + "/tmp"));
#ifndef _WIN32
    EXPECT_EQ(r.Err, "");
    // gnuplot is not copied: the new folder has a link to the script in the installed one, so the
    // link depends on that folder staying in place.
    EXPECT_EQ(fs::read_symlink(fresh + "/gnuplot/bin/wgnuplot"),
              fs::path(installed + "gnuplot/bin/wgnuplot"));
#endif
    // The new folder has to be usable as it is, with no further step by the user.
    r = RunCli({"--folder", fresh, "generate", "H1"});
    EXPECT_EQ(r.Exit, 0) << r.Err;

    // A folder with the user's own data file: the file stays, the rest is made.
    const std::string own = base.Path() + "own";
    // Data exists, but Solution and tmp do not, so init has to fill in around what it finds.
    fs::create_directories(own + "/Data");
    const std::string mine = "mine\r\nmine\r\nmine\r\n20 1 2 3.5 4\r\n";
    std::ofstream(own + "/Data/Data_From_Fendru.txt", std::ios::binary) << mine;
    // The folder is given relative to the working folder, and the output below still has its full
    // path.
    r = RunCli({"init", "own"}, base.Path());
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out, own + geninst::PathSeparator + "\n");
    EXPECT_EQ(ReadWholeFile(own + "/Data/Data_From_Fendru.txt"), mine);
    // The kept file is reported on standard error, which leaves the folder's path alone on
    // standard output.
    EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')),
              "geninst-cli: Kept: " +
                  fs::path(own + "/Data/Data_From_Fendru.txt").make_preferred().string() +
                  " (a file of that name is there)");
    // Keeping one file must not end the work: the missing ones are still laid out.
    EXPECT_EQ(ReadWholeFile(own + "/Solution/Solution.txt"), solution);

    // A file where a folder belongs: nothing replaces it, and init fails.
    const std::string blocked = base.Path() + "blocked";
    fs::create_directories(blocked);
    // tmp has to be a folder in the layout, so this file cannot be kept in the way that a user's
    // data file is.
    std::ofstream(blocked + "/tmp", std::ios::binary) << "a file";
    r = RunCli({"init", blocked});
    EXPECT_EQ(r.Exit, 1);
    // The path on standard output means success, so a failed init prints none.
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "geninst-cli: " + fs::path(blocked + "/tmp").make_preferred().string() +
                         " is a file, where a folder belongs\n");
    EXPECT_EQ(ReadWholeFile(blocked + "/tmp"), "a file");

    // The folder is an argument of its own.
    r = RunCli({"init"});
    // A missing DIR is wrong usage, with status 2, unlike the blocked folder above, which gives 1.
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err, "geninst-cli: DIR is required\nUsage: geninst-cli init DIR\n"
                     "Run 'geninst-cli init --help' for its options.\n");
}

// --folder, --help and --version belong to the program as a whole, but are also understood after
// the command's name.
TEST(CommandLine, GlobalOptionsAfterTheCommand) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
    Result r = RunCli({"generate", "H1", "--folder", host.ProgramFolder()});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out, host.PathOf("Data/Fendru_H_1_Instance_20_10.txt") + "\n");
    // Here the option stands between the command and its own options, in the form with "=".
    r = RunCli({"generate", "--folder=" + host.ProgramFolder(), "--a", "4", "--b", "2"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_TRUE(host.Exists("Data/Fendru_H_0_Instance_4_2.txt"));
    r = RunCli({"presets", "--version"});
    EXPECT_EQ(r.Exit, 0);
    // --version wins over the command: the version is printed and the list of presets is not.
    EXPECT_EQ(r.Out, std::string("geninst-cli ") + GENINST_VERSION + "\n");
    // Given twice, before and after, is given twice.
    r = RunCli({"--folder", host.ProgramFolder(), "generate", "H1", "--folder", "/x"});
    // The second --folder does not replace the first; a repeated option is refused wherever the
    // two stand.
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')), "geninst-cli: --folder is given twice");
}

namespace {

// What the two outputs below wrote, in the order they wrote it.
std::string Written;
// One tag per call shows the order of the writes across both outputs, and also how the text was
// divided among them.
geninst::TStreamWrite WriteResults(std::string_view bytes) {
    Written += "[out]" + std::string(bytes);
    return geninst::TStreamWrite::Written;
}
geninst::TStreamWrite WriteMessages(std::string_view bytes) {
    Written += "[err]" + std::string(bytes);
    return geninst::TStreamWrite::Written;
}

} // namespace

TEST(CommandLine, MessagesAreWrittenByTheLineAfterTheResultsBeforeThem) {
    // The text is shared by the tests below as well, so each use starts by emptying it.
    Written.clear();
    {
        geninst::cli::TOutputText out(WriteResults);
        // The second argument makes this output write as soon as a line is whole. The third names
        // the output to be flushed before that, so err has to be declared after out and is
        // destroyed before it.
        geninst::cli::TOutputText err(WriteMessages, true, &out);
        // Two complete lines, yet nothing is written: out does not go by lines as err does.
        out << "first path\n" << 42 << '\n';
        EXPECT_EQ(Written, "") << "results are gathered";
        err << "geninst-cli: "
            << "half a line";
        EXPECT_EQ(Written, "") << "a message is written once its line is whole";
        err << '\n';
        // The message's line end first pushes out the waiting results, in one write, and then the
        // message, so that a terminal shows them in the order they arose.
        EXPECT_EQ(Written, "[out]first path\n42\n[err]geninst-cli: half a line\n");
        out << "last path\n";
        // A program that is started writes to the same outputs itself, so what is still held back
        // has to go first.
        geninst::cli::TOutput{out, err}.Flush(); // as before a program starts
        EXPECT_EQ(Written, "[out]first path\n42\n[err]geninst-cli: half a line\n[out]last path\n");
        out << "at the end\n";
    }
    // No flush was asked for after the last text: leaving the block destroys out, and that writes
    // the rest.
    EXPECT_TRUE(Written.ends_with("[out]at the end\n")) << Written;
}

namespace {

// A standard output that takes nothing, in the way set here, and a standard
// error that keeps what it is given.
geninst::TStreamWrite OutputOutcome = geninst::TStreamWrite::Written;
std::string ErrorTaken;
// Notes the attempt before it returns the outcome set, so Written shows what was tried and not
// what was accepted.
geninst::TStreamWrite RefuseResults(std::string_view bytes) {
    Written += "[out]" + std::string(bytes);
    return OutputOutcome;
}
// Kept apart from Written, so that the text of standard error can be compared without tags.
geninst::TStreamWrite TakeMessages(std::string_view bytes) {
    ErrorTaken += bytes;
    return geninst::TStreamWrite::Written;
}

} // namespace

TEST(CommandLine, AfterAWriteThatTookNothingNothingMoreIsWritten) {
    for (const geninst::TStreamWrite outcome :
         {geninst::TStreamWrite::Failed, geninst::TStreamWrite::ReaderGone}) {
        Written.clear();
        // The writer reads this variable at each call, so it has to be set before the first flush.
        OutputOutcome = outcome;
        geninst::cli::TOutputText out(RefuseResults);
        out << "first\n";
        out.Flush();
        out << "second\n";
        out.Flush();
        // The second text is dropped without a call to the writer, which would have left another
        // "[out]".
        EXPECT_EQ(Written, "[out]first\n");
        // Both outcomes stop the writing, but a reader that has gone does not count as a failure.
        EXPECT_EQ(out.Failed(), outcome == geninst::TStreamWrite::Failed);
    }
}

// Results that standard output cannot take (a full disk) are a failure of
// their own, said on standard error; check's is 3, since 1 says "not
// valid". A reader that has gone (head) wants no more: the outcome stays.
TEST(CommandLine, ResultsThatStandardOutputCannotTakeAreAFailure) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", ReadWholeFile(std::string(GENINST_SOURCE_DIR) +
                                                              "/data/Data/Data_From_Fendru.txt"));
    // With A = 1 and B = 1 the instance has a single customer. One visit makes a valid solution;
    // the second file visits it twice, which check reports with status 1 when its output is not at
    // fault.
    host.WriteFile("valid.sol", "Route #1: 1\n");
    host.WriteFile("twice.sol", "Route #1: 1 1\n");
    const std::string folder = host.ProgramFolder();
    // Builds the arguments for a check of the named file. A null json adds nothing, since an empty
    // string would count as an argument.
    const auto check = [&](const std::string& solution, const char* json = nullptr) {
        std::vector<std::string> arguments{
            "--folder",   folder, "check", "--a", "1", "--b", "1", "--sol", host.PathOf(solution),
            "--capacity", "100"};
        if (json) arguments.push_back(json);
        return arguments;
    };
    constexpr auto Failed = geninst::TStreamWrite::Failed;
    constexpr auto ReaderGone = geninst::TStreamWrite::ReaderGone;
    const std::string unwritten = "geninst-cli: cannot write standard output\n";
    const struct {
        std::vector<std::string> Arguments;
        geninst::TStreamWrite Output;
        // A failed write turns 0 into 1, and for check both 0 and 1 into 3. A status that already
        // tells of wrong usage, 2, is kept.
        int Exit;
        std::string ErrEnd; // how standard error ends; empty: it is empty
    } cases[] = {
        {{"presets"}, Failed, 1, unwritten},
        {{"presets"}, ReaderGone, 0, ""},
        {{"--version"}, Failed, 1, unwritten},
        {{"--help"}, ReaderGone, 0, ""},
        {{"check", "--help"}, Failed, 1, unwritten},
        {{"--folder", folder, "generate", "H1"}, Failed, 1, unwritten},
        {{"--folder", folder, "generate", "H1"}, ReaderGone, 0, ""},
        {check("valid.sol"), Failed, 3, unwritten},
        {check("valid.sol"), ReaderGone, 0, ""},
        {check("twice.sol"), Failed, 3, unwritten},
        {check("twice.sol"), ReaderGone, 1, ""},
        {check("twice.sol", "--json"), Failed, 3, unwritten},
        {check("missing.sol", "--json"), Failed, 3, "Fichier introuvable.\n" + unwritten},
        {check("missing.sol", "--json"), ReaderGone, 3, "Fichier introuvable.\n"},
        // Wrong usage stays so; --json puts its object on standard output.
        {{"check", "--json"}, Failed, 2, unwritten},
        // Nothing to write: nothing failed.
        {{"--folder", folder + "missing", "generate", "H1"},
         Failed,
         1,
         "Nom de fichier incorrect.\n"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.Arguments)
            line += argument + " ";
        Written.clear();
        ErrorTaken.clear();
        // Set before Run, because a write may happen at any time during it.
        OutputOutcome = c.Output;
        geninst::cli::TOutputText out(RefuseResults);
        geninst::cli::TOutputText err(TakeMessages, true, &out);
        // Run gets the outputs directly, so the refusal can be staged without a full disk or a
        // closed pipe.
        const int exit = geninst::cli::Run(c.Arguments, {out, err}, folder);
        EXPECT_EQ(exit, c.Exit) << line << "\n" << ErrorTaken;
        // ends_with is true of an empty ending whatever the text, so the cases that expect silence
        // need a comparison of their own.
        if (c.ErrEnd.empty())
            EXPECT_EQ(ErrorTaken, "") << line;
        else
            EXPECT_TRUE(ErrorTaken.ends_with(c.ErrEnd)) << line << "\n" << ErrorTaken;
        // The first and the last place where the message stands are the same if it was written
        // once; if it is absent, both searches give npos and the check holds too.
        EXPECT_EQ(ErrorTaken.find(unwritten), ErrorTaken.rfind(unwritten)) << "said once: " << line;
    }
}
