// gnuplot found by every command as the front end finds it: figure runs the
// console gnuplot of the one installed, and the plot commands refuse to
// start the front end when there is none, saying where they looked.
#include "support/cli_run.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using geninst::testing::ReadWholeFile;
using geninst::testing::RunCommandLine;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;
using geninst::testing::Utf8Path;

namespace fs = std::filesystem;

namespace {

// The stand-in gnuplot copied to `path`.
void PlaceGnuplot(const std::string& path) {
    // The folders are made first because copy_file does not create them. It also fails on a file
    // that already exists, so each path can be filled only once.
    fs::create_directories(Utf8Path(path).parent_path());
    fs::copy_file(fs::path(GENINST_STANDIN_GNUPLOT), Utf8Path(path));
}

// gnuplot's usual places other than %ProgramFiles% as empty folders in
// `places`, and no GENINST_GNUPLOT.
std::vector<std::string> NoGnuplotBut(const std::string& places,
                                      std::vector<std::string> environment) {
    // The first entry has no \"=\": it takes the variable away instead of giving it a value, so a
    // choice made on the machine that runs the tests has no effect.
    std::vector<std::string> changes{"GENINST_GNUPLOT", "ProgramFiles(x86)=" + places + "pf86",
                                     "LOCALAPPDATA=" + places + "local", "PATH=" + places + "path"};
    // The case's own entries come last, so that a GENINST_GNUPLOT given there applies after the
    // removal above.
    changes.insert(changes.end(), environment.begin(), environment.end());
    return changes;
}

} // namespace

TEST(GnuplotSearch, FigureRunsTheConsoleGnuplotOfTheOneInstalledUnderProgramFiles) {
    const struct {
        const char* Case;
        std::vector<const char*> Installed; // in gnuplot\bin\ under Program Files
        bool Runs;                          // whether gnuplot.exe was run
        // The message is compared by its beginning and end, because the system's own words for a
        // failed start stand between the two.
        std::string Start, End;             // of the message; %b the bin folder, %t tmp
    } cases[] = {
        {"as its installer puts it",
         {"wgnuplot.exe", "gnuplot.exe"},
         true,
         "geninst-cli: gnuplot failed on %tfigure.gp (exit status 7; its messages are above)",
         ", so no figure was written: check the gnuplot installation\n"},
        {"without its console program",
         {"wgnuplot.exe"},
         false,
         "geninst-cli: gnuplot %bgnuplot.exe could not be started (",
         "), so no figure was written: check the gnuplot installation\n"},
    };
    for (const auto& c : cases) {
        // Both folders are new for each case, so no gnuplot.txt or installed program is left from
        // the case before.
        TTestHost host;
        TTempFolder places;
        // In this process, unlike in the programs wine starts, %ProgramFiles% may be changed.
        const std::string programFiles = places.Path() + "Program Files";
        const std::string bin = programFiles + "\\gnuplot\\bin\\";
        for (const char* program : c.Installed)
            PlaceGnuplot(bin + program);
        const auto r = RunCommandLine(
            {"--folder", host.ProgramFolder(), "figure", "H1"}, geninst::testing::RootFolder,
            NoGnuplotBut(places.Path(), {"ProgramFiles=" + programFiles}));
        const auto expanded = [&](std::string text) {
            // Replaces the first %b and the first %t, if present: \"%tfigure.gp\" becomes the path
            // of figure.gp in the host's tmp folder.
            for (const auto& [mark, value] : {std::pair{"%b", bin}, {"%t", host.PathOf("tmp/")}})
                if (const std::size_t at = text.find(mark); at != std::string::npos)
                    text.replace(at, 2, value);
            return text;
        };
        EXPECT_EQ(r.Exit, 1) << c.Case;
        EXPECT_TRUE(r.Err.starts_with(expanded(c.Start))) << c.Case << ": " << r.Err;
        EXPECT_TRUE(r.Err.ends_with(expanded(c.End))) << c.Case << ": " << r.Err;
        const std::string record = ReadWholeFile(host.PathOf("tmp/gnuplot.txt"));
        // The record's first line is the program that was run. Where none ran, the text read is
        // expected to be empty, which also shows that wgnuplot.exe was not run in place of the
        // missing console program.
        EXPECT_EQ(record.substr(0, record.find('\n')), c.Runs ? bin + "gnuplot.exe" : "") << c.Case;
        if (c.Runs) {
            EXPECT_EQ(host.ReadFile("tmp/given.plt"), host.ReadFile("tmp/figure.gp"));
        }
    }
}

TEST(GnuplotSearch, WithoutGnuplotThePlotCommandsFailBeforeTheFrontEndStarts) {
    TTempFolder places;
    const std::string p = places.Path();
    // This folder is made for the case whose choice is a folder; \"gone\" is never made, so that
    // choice names nothing.
    fs::create_directory(Utf8Path(p + "chosen"));
    // This is the real folder of the machine, which NoGnuplotBut leaves alone. The cases that
    // expect no gnuplot therefore need a machine with none installed there.
    const char* programFiles = std::getenv("ProgramFiles");
    ASSERT_TRUE(programFiles);
    const std::string nowhere =
        "geninst-cli: Geninst found no gnuplot to draw the plot. It looked for:\n  " +
        std::string(programFiles) + "\\gnuplot\\bin\\wgnuplot.exe\n  " + p +
        "pf86\\gnuplot\\bin\\wgnuplot.exe\n  " + p +
        "local\\Programs\\gnuplot\\bin\\wgnuplot.exe\n  wgnuplot.exe and gnuplot.exe on PATH\n\n"
        "Install gnuplot 5 for Windows with its installer (from "
        "http://www.gnuplot.info/download.html) into its default place, C:\\Program "
        "Files\\gnuplot\\, and plot again. A gnuplot unpacked elsewhere: set GENINST_GNUPLOT to "
        "the path of its bin\\wgnuplot.exe.\n";
    const std::string fix =
        ". Set it to the path of gnuplot's bin\\wgnuplot.exe, or remove it to use the gnuplot "
        "installed in its default place, C:\\Program Files\\gnuplot\\.\n";
    const struct {
        const char* Case;
        std::vector<std::string> Arguments; // after the command's folder
        std::vector<std::string> Environment;
        std::string Err;
    } cases[] = {
        {"nowhere", {"instance", "H1"}, {}, nowhere},
        // The front end's box would wait for someone to press OK.
        {"nowhere, with --output", {"solution", "H1", "--output", p + "out\\s"}, {}, nowhere},
        {"chosen, and not there",
         {"instance", "H1"},
         {"GENINST_GNUPLOT=" + p + "gone\\wgnuplot.exe"},
         "geninst-cli: GENINST_GNUPLOT names " + p + "gone\\wgnuplot.exe, which does not exist" +
             fix},
        {"chosen, a folder",
         {"instance", "H1"},
         {"GENINST_GNUPLOT=" + p + "chosen"},
         "geninst-cli: GENINST_GNUPLOT names " + p + "chosen, which is a folder, not a program" +
             fix},
    };
    for (const auto& c : cases) {
        TTestHost host;
        fs::create_directories(Utf8Path(host.PathOf("gnuplot/bin")));
        fs::copy_file(fs::path(GENINST_STANDIN), Utf8Path(host.PathOf("gnuplot/bin/wgnuplot.exe")));
        host.WriteFile("Solution/Solution.txt", "1 2\r\n");
        std::vector<std::string> argv{GENINST_CLI, "--folder", host.ProgramFolder()};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        const auto r =
            RunProgram(argv, geninst::testing::RootFolder, NoGnuplotBut(p, c.Environment));
        EXPECT_EQ(r.Exit, 1) << c.Case;
        EXPECT_EQ(r.Out, "") << c.Case;
        // The whole text is compared, so the places must be named in the order they are searched
        // and nothing may be printed around the message.
        EXPECT_EQ(r.Err, c.Err) << c.Case;
        // The plot's files are written; the front end is not started.
        EXPECT_TRUE(host.ReadFile("tmp/genere.plt").ends_with("\"Press OK when ready\"\r\n"))
            << c.Case;
        // The script's last line shows that the command got as far as writing its files, and the
        // missing started.txt that it stopped there.
        EXPECT_FALSE(host.Exists("tmp/started.txt")) << c.Case;
    }
}
