// Starting gnuplot's front end through the shell, and running a program to
// its end, with a stand-in that writes down how it was started.
#include "base/failures.h"
#include "platform/programstart.h"
#include "platform/text.h"
#include "plot/plotcommands.h"
#include "win32/host.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

using namespace geninst;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;
using geninst::testing::Utf8Path;
using geninst::testing::WaitUntil;

namespace fs = std::filesystem;

namespace {

// Lays out `folder` (which exists) as the build lays out the program
// folder, with the stand-in as gnuplot's front end.
void LayOutProgramFolder(const std::string& folder) {
    for (const char* sub : {"Data", "Solution", "tmp", "gnuplot", "gnuplot\\bin"})
        fs::create_directory(Utf8Path(folder + sub));
    fs::copy_file(fs::path(GENINST_STANDIN), Utf8Path(folder + "gnuplot\\bin\\wgnuplot.exe"));
}

// A program folder in `base` whose name the ANSI code page cannot hold.
std::string BeyondTheAnsiCodePage(const TTempFolder& base) {
    const std::string folder = base.Path() + "donn\xC3\xA9"
                                             "es \xCE\xA9\\";
    fs::create_directory(Utf8Path(folder));
    LayOutProgramFolder(folder);
    return folder;
}

class TProgramFolderHost : public TSystemHost {
public:
    explicit TProgramFolderHost(const std::string& folder) : TSystemHost(folder) {
        LayOutProgramFolder(folder);
    }
    void ShowMessage(const std::string&) override {}
};

// geninst-cli as a user runs it, where the plot commands find the stand-in
// gnuplot (which the stand-in front end never runs).
geninst::testing::TProgramResult RunCli(const std::vector<std::string>& argv) {
    return RunProgram(argv, geninst::testing::RootFolder,
                      {"GENINST_GNUPLOT=" GENINST_STANDIN_GNUPLOT});
}

bool StandInStarted(const std::string& tmpFolder) {
    return WaitUntil([&] { return fs::exists(Utf8Path(tmpFolder + "started.txt")); });
}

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
    for (const std::string& name : {std::string("plain\\"), std::string("donn\xC3\xA9"
                                                                        "es\\")}) {
        const std::string folder = base.Path() + name;
        fs::create_directory(Utf8Path(folder));
        TProgramFolderHost host(folder);
        ShowInstance(host, 20, 10);
        const std::string tmp = folder + "tmp\\";
        ASSERT_TRUE(StandInStarted(tmp)) << name;
        const std::vector<std::string> lines = StartedLines(tmp);
        ASSERT_EQ(lines.size(), 2u) << name;
        // The shell puts the program in quotes before the parameter.
        EXPECT_EQ(lines[0], "\"" + geninst::testing::WithForwardSlashes(folder) +
                                "gnuplot/bin/wgnuplot.exe\" genere.plt")
            << name;
        EXPECT_EQ(lines[1] + "\\", tmp); // the system writes it without the last backslash
    }
}

TEST(ProgramStart, AProgramFolderBeyond231CharactersStillStartsTheFrontEnd) {
    // The shell takes paths of any length here: the gnuplot program path of
    // a folder of 235 characters is 259 long, within the system's limit.
    TTempFolder base;
    std::string folder = base.Path();
    folder.append(234 - folder.size(), 'x');
    folder += '\\';
    ASSERT_EQ(folder.size(), 235u);
    fs::create_directory(Utf8Path(folder));
    TProgramFolderHost host(folder);
    std::ofstream(Utf8Path(folder + "Solution\\Solution.txt"), std::ios::binary) << "1 2\r\n";
    ShowSolution(host, 20, 10);
    ASSERT_TRUE(StandInStarted(folder + "tmp\\"));
    EXPECT_EQ(StartedLines(folder + "tmp\\")[0], "\"" +
                                                     geninst::testing::WithForwardSlashes(folder) +
                                                     "gnuplot/bin/wgnuplot.exe\" genere.plt");
}

TEST(ProgramStart, TheCommandLineStartsTheFrontEndAndReturnsWithoutWaiting) {
    TTempFolder base;
    // The folder's name reaches the program whole.
    const std::string folder = BeyondTheAnsiCodePage(base);
    const auto result = RunCli({GENINST_CLI, "--folder", folder, "instance", "H1"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, folder + "tmp\\courbe.emf\n" + folder + "tmp\\courbe.png\n" + folder +
                              "tmp\\courbe.gif\n");
    ASSERT_TRUE(StandInStarted(folder + "tmp\\"));
    EXPECT_EQ(StartedLines(folder + "tmp\\")[1] + "\\", folder + "tmp\\");
}

TEST(ProgramStart, WithOutputTheCommandLineWaitsForTheFrontEndAndCopiesThePictures) {
    TTempFolder base;
    const std::string folder = BeyondTheAnsiCodePage(base);
    std::ofstream(Utf8Path(folder + "gnuplot\\bin\\slow")) << "";
    const std::string prefix = base.Path() + "figures\\h1";
    const auto result =
        RunCli({GENINST_CLI, "--folder", folder, "instance", "H1", "--output", prefix});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_TRUE(fs::exists(Utf8Path(folder + "tmp\\ended"))) << "it waited for the front end";
    EXPECT_EQ(result.Out, prefix + ".emf\n" + prefix + ".png\n" + prefix + ".gif\n");
    EXPECT_TRUE(geninst::testing::ReadWholeFile(prefix + ".png").starts_with(".png"));
    EXPECT_TRUE(fs::exists(Utf8Path(folder + "tmp\\plot.lock")));
}

TEST(ProgramStart, WithOutputPicturesThatTheFrontEndDidNotWriteAreAFailure) {
    TTempFolder base;
    const std::string folder = BeyondTheAnsiCodePage(base);
    std::ofstream(Utf8Path(folder + "gnuplot\\bin\\nopictures")) << "";
    const std::string prefix = base.Path() + "figures\\h1";
    const auto result =
        RunCli({GENINST_CLI, "--folder", folder, "instance", "H1", "--output", prefix});
    const std::string tmp = folder + "tmp\\";
    EXPECT_EQ(result.Exit, 1);
    EXPECT_EQ(result.Err, "geninst-cli: gnuplot did not write the pictures whole: " + tmp +
                              "courbe.emf is missing, " + tmp + "courbe.png is missing, " + tmp +
                              "courbe.gif is missing; the disk may be full, or a picture read "
                              "only: make room, or give yourself write access in " +
                              tmp + ", then plot again\n");
    EXPECT_EQ(result.Out, "");
    EXPECT_FALSE(fs::exists(Utf8Path(base.Path() + "figures")));
}

TEST(ProgramStart, TheCommandLineSaysWhereFailuresAreInAFolderOutsideTheAnsiCodePage) {
    TTempFolder base;
    const std::string folder = BeyondTheAnsiCodePage(base);
    // A data line run on into the next: the hint reads the line before.
    std::ofstream(Utf8Path(folder + "Data\\Data_From_Fendru.txt"), std::ios::binary)
        << "a\r\nb\r\nc\r\n200 -50 40 750.25 3 \r\nH2 data\r\n";
    // The plot commands name tmp with forward slashes; the user reads backslashes.
    fs::create_directory(Utf8Path(folder + "tmp\\Data.dat"));
    const struct {
        std::vector<std::string> Argv;
        std::string Err; // %f is the program folder
    } cases[] = {
        {{GENINST_CLI, "--folder", folder, "instance", "H1"},
         "geninst-cli: %ftmp\\Data.dat: a folder, where a file belongs\n"
         "Acc\xC3\xA8s au fichier refus\xC3\xA9.\n"},
        {{GENINST_CLI, "--folder", folder, "generate", "H1"},
         "geninst-cli: %fData\\Data_From_Fendru.txt, line 5, at 'H2': line 4 ends with a blank "
         "after its last number, so the reading went on into line 5: remove the blank\n"
         "Saisie num\xC3\xA9rique incorrecte.\n"},
        {{GENINST_CLI, "--folder", folder + "typo", "generate", "H1"},
         "geninst-cli: %ftypo\\Data\\Data_From_Fendru.txt: the folder %ftypo\\ does not exist "
         "(geninst-cli creates no folders; check --folder)\n"
         "Nom de fichier incorrect.\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.Argv);
        std::string expected = c.Err;
        for (std::size_t f; (f = expected.find("%f")) != std::string::npos;)
            expected.replace(f, 2, folder);
        EXPECT_EQ(result.Exit, 1) << c.Argv[3];
        EXPECT_EQ(result.Err, expected) << c.Argv[3];
    }
}

TEST(ProgramStart, StartDetachedTellsWhetherTheProgramCouldBeStarted) {
    TTempFolder folder;
    EXPECT_FALSE(StartDetached(folder.Path() + "wgnuplot.exe", "genere.plt", folder.Path()));
    fs::copy_file(fs::path(GENINST_STANDIN), Utf8Path(folder.Path() + "w.exe"));
    EXPECT_TRUE(StartDetached(folder.Path() + "w.exe", "genere.plt", folder.Path()));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(folder.Path() + "started.txt"); }));
}

// --verbose reaches the front end in the environment it is started with,
// in either way of starting it, and the caller's own stays as it was.
TEST(ProgramStart, TheVariablesGivenAreInTheProgramsEnvironmentAlone) {
    TTempFolder folder;
    fs::copy_file(fs::path(GENINST_STANDIN), Utf8Path(folder.Path() + "w.exe"));
    const std::string verbose = folder.Path() + "verbose.txt";
    const std::string started = folder.Path() + "started.txt";
    const TVariables variables{{"GENINST_VERBOSE", "1"}};
    const struct {
        const char* Way;
        bool Detached;
        TVariables Variables;
        const char* Seen; // nullptr: no GENINST_VERBOSE in the program
    } cases[] = {
        {"StartDetached", true, variables, "1"},
        {"RunAndWait", false, variables, "1"},
        {"StartDetached without", true, {}, nullptr},
        {"RunAndWait without", false, {}, nullptr},
    };
    for (const auto& c : cases) {
        fs::remove(Utf8Path(verbose));
        fs::remove(Utf8Path(started));
        const std::string program = folder.Path() + "w.exe";
        ASSERT_TRUE(c.Detached
                        ? StartDetached(program, "genere.plt", folder.Path(), nullptr, c.Variables)
                        : RunAndWait(program, "genere.plt", folder.Path(), c.Variables).Started)
            << c.Way;
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(Utf8Path(started)); })) << c.Way;
        if (c.Seen) {
            std::ifstream in(Utf8Path(verbose), std::ios::binary);
            std::string seen;
            std::getline(in, seen);
            EXPECT_EQ(seen, c.Seen) << c.Way;
        } else {
            EXPECT_FALSE(fs::exists(Utf8Path(verbose))) << c.Way;
        }
        EXPECT_EQ(GetEnvironmentVariableW(L"GENINST_VERBOSE", nullptr, 0), 0u)
            << c.Way << ": the caller's changed";
    }
}

TEST(ProgramStart, RunAndWaitRunsTheProgramToItsEnd) {
    TTempFolder folder;
    fs::copy_file(fs::path(GENINST_STANDIN), Utf8Path(folder.Path() + "w.exe"));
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

namespace {

// A program folder of exactly `length` characters in `base`, laid out with
// the stand-in and the sample source data.
std::string FolderOfLength(const TTempFolder& base, std::size_t length) {
    std::string folder = base.Path();
    folder.append(length - 1 - folder.size(), 'x');
    folder += '\\';
    fs::create_directory(Utf8Path(folder));
    LayOutProgramFolder(folder);
    fs::copy_file(fs::path(GENINST_SOURCE_DIR "/data/Data/Data_From_Fendru.txt"),
                  Utf8Path(folder + "Data\\Data_From_Fendru.txt"));
    return folder;
}

} // namespace

TEST(ProgramStart, PathLimitsAreSaidAsTheyAre) {
    // The instance file is the longest path of generation (the program folder
    // and 34 characters), the front end the longest of a plot (and 24).
    const struct {
        std::size_t Folder;
        std::string Command;
        int Exit;
        std::string Err; // the start of its standard error, %f the folder
    } cases[] = {
        {225, "generate", 0, ""},
        {226, "generate", 1,
         "geninst-cli: %fData\\Fendru_H_1_Instance_20_10.txt: the path is 260 characters long, "
         "more than the 259 a path may have\nNom de fichier incorrect.\n"},
        {226, "instance", 0, ""},
        {235, "instance", 0, ""},
        {236, "instance", 1,
         "geninst-cli: the gnuplot front end %fgnuplot\\bin\\wgnuplot.exe could not be started: "
         "its path is 260 characters long, more than the 259 a path may have; use a program "
         "folder of at most 235 characters\n"},
    };
    for (const auto& c : cases) {
        TTempFolder base;
        const std::string folder = FolderOfLength(base, c.Folder);
        ASSERT_EQ(folder.size(), c.Folder);
        const auto result = RunCli({GENINST_CLI, "--folder", folder, c.Command, "H1"});
        std::string expected = c.Err;
        for (std::size_t f; (f = expected.find("%f")) != std::string::npos;)
            expected.replace(f, 2, folder);
        EXPECT_EQ(result.Exit, c.Exit) << c.Folder << " " << c.Command << ": " << result.Err;
        EXPECT_EQ(result.Err, expected) << c.Folder << " " << c.Command;
        if (c.Command == "instance" && c.Exit == 0) {
            EXPECT_TRUE(StandInStarted(folder + "tmp\\"));
        }
    }
}

TEST(ProgramStart, TheWindowSaysWhyThePlotCouldNotStart) {
    TTempFolder base;
    const struct {
        std::size_t Folder;
        bool FrontEnd;
        std::string Message; // %f the folder
    } cases[] = {
        {60, false, "Impossible de lancer %fgnuplot\\bin\\wgnuplot.exe : "},
        {236, true,
         "Le chemin de %fgnuplot\\bin\\wgnuplot.exe a 260 caract\xC3\xA8res, plus que les 259 "
         "permis : le dossier du programme doit en avoir au plus 235"},
    };
    for (const auto& c : cases) {
        const std::string folder = FolderOfLength(base, c.Folder);
        if (!c.FrontEnd) fs::remove(Utf8Path(folder + "gnuplot\\bin\\wgnuplot.exe"));
        win32::TWin32Host host(folder);
        std::string expected = c.Message;
        expected.replace(expected.find("%f"), 2, folder);
        try {
            ShowInstance(host, 20, 10);
            ADD_FAILURE() << c.Folder << ": no failure";
        } catch (const TStartError& failure) {
            EXPECT_TRUE(failure.Message.starts_with(expected)) << failure.Message;
            // A failed start carries the system's reason after the colon.
            if (!c.FrontEnd) {
                EXPECT_GT(failure.Message.size(), expected.size()) << failure.Message;
            }
            if (c.FrontEnd) {
                EXPECT_EQ(failure.Message, expected);
            }
        }
        // The files are complete all the same.
        EXPECT_TRUE(geninst::testing::ReadWholeFile(folder + "tmp\\genere.plt")
                        .ends_with("pause -1 \"Press OK when ready\"\r\n"));
    }
}

TEST(ProgramStart, AFileThatAnotherProgramHoldsIsSaidWithItsHint) {
    // This test is the other program: it holds the instance file as Excel
    // holds the file it shows. (Wine does not refuse reading a locked part of
    // a file, so the lock of failure 33 cannot be shown here.)
    TTempFolder base;
    const std::string folder = FolderOfLength(base, 60);
    const std::string instance = folder + "Data\\Fendru_H_1_Instance_20_10.txt";
    const HANDLE file = CreateFileW(platform::WideText(instance).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const auto result = RunProgram({GENINST_CLI, "--folder", folder, "generate", "H1"},
                                   geninst::testing::RootFolder);
    CloseHandle(file);
    EXPECT_EQ(result.Exit, 1);
    EXPECT_EQ(result.Err, "geninst-cli: " + instance +
                              ": another program has the file open (as Excel holds a file it "
                              "shows): close it there, then try again\nErreur E/S 32.\n");
}
