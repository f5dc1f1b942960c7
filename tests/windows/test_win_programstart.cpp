// Starting gnuplot's front end through the shell, and running a program to
// its end, with a stand-in that writes down how it was started.
#include "platform/win_host.h"
#include "platform/win_text.h"
#include "plot/plotcommands.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

using namespace geninst;
using geninst::testing::TTempFolder;
using geninst::testing::WaitUntil;

namespace fs = std::filesystem;

namespace {

// A program folder laid out as the build lays it out, with the stand-in as
// gnuplot's front end.
class TProgramFolderHost : public TSystemHost {
public:
    explicit TProgramFolderHost(const std::string& folder) : TSystemHost(folder) {
        for (const char* sub : {"Data", "Solution", "tmp", "gnuplot", "gnuplot\\bin"})
            fs::create_directory(geninst::testing::Utf8Path(folder + sub));
        fs::copy_file(fs::path(GENINST_STANDIN),
                      geninst::testing::Utf8Path(folder + "gnuplot\\bin\\wgnuplot.exe"));
    }
    void ShowMessage(const std::string&) override {}
};

// The two lines that the stand-in writes: its command line, its working folder.
std::vector<std::string> StartedLines(const std::string& tmpFolder) {
    std::vector<std::string> lines;
    const std::string text = geninst::testing::ReadWholeFile(tmpFolder + "started.txt");
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace

TEST(ProgramStart, ThePlotCommandsStartTheFrontEndOnTheScriptInTheTmpFolder) {
    TTempFolder base;
    // An accented folder name reaches the shell as UTF-16.
    for (const std::string name : {std::string("plain\\"), std::string("donn\xC3\xA9"
                                                                       "es\\")}) {
        const std::string folder = base.Path() + name;
        fs::create_directory(geninst::testing::Utf8Path(folder));
        TProgramFolderHost host(folder);
        ShowInstance(host, 20, 10);
        const std::string tmp = folder + "tmp\\";
        ASSERT_TRUE(WaitUntil([&] {
            return fs::exists(geninst::testing::Utf8Path(tmp + "started.txt"));
        })) << name;
        const std::vector<std::string> lines = StartedLines(tmp);
        ASSERT_EQ(lines.size(), 2u) << name;
        // The shell puts the program in quotes before the parameter.
        EXPECT_EQ(lines[0], "\"" + geninst::testing::WithForwardSlashes(folder) +
                                "gnuplot/bin/wgnuplot.exe\" genere.plt")
            << name;
        EXPECT_EQ(lines[1] + "\\", tmp); // the system writes it without the last backslash
    }
}

TEST(ProgramStart, StartDetachedTellsWhetherTheProgramCouldBeStarted) {
    TTempFolder folder;
    EXPECT_FALSE(StartDetached(folder.Path() + "wgnuplot.exe", "genere.plt", folder.Path()));
    fs::copy_file(fs::path(GENINST_STANDIN), geninst::testing::Utf8Path(folder.Path() + "w.exe"));
    EXPECT_TRUE(StartDetached(folder.Path() + "w.exe", "genere.plt", folder.Path()));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(folder.Path() + "started.txt"); }));
}

TEST(ProgramStart, RunAndWaitRunsTheProgramToItsEnd) {
    TTempFolder folder;
    fs::copy_file(fs::path(GENINST_STANDIN), geninst::testing::Utf8Path(folder.Path() + "w.exe"));
    const TProgramRun run = RunAndWait(folder.Path() + "w.exe", "a b\\\"c", folder.Path());
    EXPECT_TRUE(run.Started) << run.Failure;
    EXPECT_EQ(run.ExitStatus, 0);
    // Done when it returns: no waiting for the file.
    const std::vector<std::string> lines = StartedLines(folder.Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\"" + folder.Path() + "w.exe\" \"a b\\\\\\\"c\"");

    // A second run finds started.txt there and fails to replace it.
    const TProgramRun again = RunAndWait(folder.Path() + "w.exe", "x", folder.Path());
    EXPECT_TRUE(again.Started);
    EXPECT_EQ(again.ExitStatus, 1);

    const TProgramRun missing = RunAndWait(folder.Path() + "missing.exe", "x", folder.Path());
    EXPECT_FALSE(missing.Started);
    EXPECT_FALSE(missing.Failure.empty());
}
