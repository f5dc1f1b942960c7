// The Windows front end, gnuplot\bin\wgnuplot.exe: the script translated as
// on other systems, the user's gnuplot found where its installer puts it (a
// stand-in that records what it was given), and without one the message and
// the exit status 127.
#include "frontend/scripttranslation.h"
#include "plot/plotcommands.h"

#include "support/gnuplot5.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace geninst;
using namespace geninst::frontend;
using geninst::testing::Gif5;
using geninst::testing::ReadWholeFile;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;
using geninst::testing::Utf8Path;
using geninst::testing::WaitUntil;
using geninst::testing::WithForwardSlashes;

namespace fs = std::filesystem;

namespace {

const std::string Gif4 = "set terminal gif small size 640,480 \\\r\n"
                         "xffffff x000000 x404040 \\\r\n"
                         "xff0000 xffa500 x66cdaa xcdb5cd \\\r\n"
                         "xadd8e6 x0000ff xdda0dd x9500d3\r\n";

// The stand-in for the user's gnuplot copied to `path`.
void PlaceGnuplot(const std::string& path) {
    fs::create_directories(Utf8Path(path).parent_path());
    fs::copy_file(fs::path(GENINST_STANDIN_GNUPLOT), Utf8Path(path));
}

// A program folder whose plot command has written its files, and places
// for gnuplot where it has none yet.
class WindowsFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Host.WriteFile("Solution/Solution.txt", "0 0\r\n120.5 -80\r\n-40 35.25\r\n0 0\r\n");
    }
    std::string Tmp() const { return Host.PathOf("tmp/"); }
    // The front end run as the plot commands run it, in an environment
    // where gnuplot's usual places are the empty folders of `places` unless
    // `environment` says otherwise.
    geninst::testing::TProgramResult Run(std::vector<std::string> environment) const {
        // Wine gives every program it starts a ProgramFiles of its own: the
        // prefix's C:\Program Files, where no gnuplot is.
        std::vector<std::string> changes{
            "GENINST_GNUPLOT", "ProgramFiles(x86)=" + Places.Path() + "pf86",
            "LOCALAPPDATA=" + Places.Path() + "local", "PATH=" + Places.Path() + "path"};
        changes.insert(changes.end(), environment.begin(), environment.end());
        return RunProgram({GENINST_FRONTEND, "genere.plt"}, Tmp(), changes);
    }
    // The first line of gnuplot.txt: the gnuplot that was run.
    std::string GnuplotRun() const {
        const std::string text = ReadWholeFile(Tmp() + "gnuplot.txt");
        return text.substr(0, text.find('\n'));
    }

    TTestHost Host;
    TTempFolder Places;
};

} // namespace

TEST_F(WindowsFrontEnd, GivesGnuplotTheScriptTranslatedAsOnOtherSystems) {
    for (const bool instance : {true, false}) {
        if (instance)
            ShowInstance(Host, 20, 10);
        else
            ShowSolution(Host, 20, 10);
        const std::string script = Host.ReadFile("tmp/genere.plt");
        const std::string gnuplot = Places.Path() + "chosen\\gnuplot.exe";
        if (instance) PlaceGnuplot(gnuplot);
        const auto run = Run({"GENINST_GNUPLOT=" + gnuplot});
        EXPECT_EQ(run.Exit, 7) << "gnuplot's own exit status: " << run.Err;

        // Only the GIF colours change: gnuplot for Windows has the screen
        // terminal, finds "data.dat" as "Data.dat" and waits at the pause.
        std::string expected = script;
        expected.replace(expected.find(Gif4), Gif4.size(), Gif5);
        const std::string given = Host.ReadFile("tmp/given.plt");
        EXPECT_EQ(given, expected);
        EXPECT_NE(given.find("\r\nset term windows\r\n"), std::string::npos);
        EXPECT_TRUE(given.ends_with("\r\npause -1 \"Press OK when ready\"\r\n"));
        // The same translation as the other systems' front end gives for the
        // same script where its screen terminal is "windows".
        TTranslationContext context{"windows", nullptr};
        context.KeepPause = true;
        EXPECT_EQ(given, TranslateScript(script, context));

        // Run in the tmp folder on a file of its own, gone afterwards; the
        // script on disk is as the command wrote it.
        const std::string text = ReadWholeFile(Tmp() + "gnuplot.txt");
        const std::size_t second = text.find('\n') + 1;
        const std::string commandLine = text.substr(second, text.find('\n', second) - second);
        EXPECT_TRUE(commandLine.starts_with("\"" + gnuplot + "\" \"gnp")) << commandLine;
        EXPECT_TRUE(text.ends_with(Tmp().substr(0, Tmp().size() - 1) + "\n")) << text;
        for (const auto& entry : fs::directory_iterator(Utf8Path(Tmp())))
            EXPECT_FALSE(entry.path().filename().string().starts_with("gnp")) << entry.path();
        EXPECT_EQ(Host.ReadFile("tmp/genere.plt"), script);

        // The translated script on the real gnuplot 5 (the Linux one, under
        // wine) writes the three pictures.
        if (!fs::exists("Z:/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot on the build machine";
        const std::string name = instance ? "courbe" : "Solution";
        RunProgram({GENINST_GNUPLOT_ON_LINUX, "given.plt"}, Tmp());
        ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/linux-gnuplot.status"); }));
        EXPECT_EQ(Host.ReadFile("tmp/linux-gnuplot.status"), "0\n")
            << Host.ReadFile("tmp/linux-gnuplot.out");
        EXPECT_TRUE(Host.ReadFile("tmp/" + name + ".png").starts_with("\x89PNG")) << name;
        EXPECT_TRUE(Host.ReadFile("tmp/" + name + ".gif").starts_with("GIF8")) << name;
        const std::string emf = Host.ReadFile("tmp/" + name + ".emf");
        ASSERT_GT(emf.size(), 1000u) << name;
        EXPECT_EQ(emf.substr(40, 4), " EMF") << name; // the signature of its header
        fs::remove(Utf8Path(Tmp() + "linux-gnuplot.status"));
    }
}

TEST_F(WindowsFrontEnd, FindsGnuplotWhereItsInstallerPutsItThenOnPath) {
    ShowInstance(Host, 20, 10);
    const std::string places = Places.Path();
    const struct {
        const char* Name;
        std::vector<std::string> Installed; // stand-ins placed, in this order
        std::vector<std::string> Environment;
        std::string Run; // the one that is run
    } cases[] = {
        {"32-bit", {places + "pf86\\gnuplot\\bin\\wgnuplot.exe"}, {}, "pf86"},
        {"for one user", {places + "local\\Programs\\gnuplot\\bin\\wgnuplot.exe"}, {}, "local"},
        {"on PATH", {places + "path\\gnuplot.exe"}, {}, "path"},
        // The user's choice first, then the installer's places before PATH.
        {"chosen",
         {places + "mine\\wgnuplot.exe"},
         {"GENINST_GNUPLOT=" + places + "mine\\wgnuplot.exe"},
         "mine"},
        {"installed and on PATH",
         {places + "pf86\\gnuplot\\bin\\wgnuplot.exe", places + "path\\wgnuplot.exe"},
         {},
         "pf86"},
    };
    for (const auto& c : cases) {
        for (const std::string& path : c.Installed)
            PlaceGnuplot(path);
        fs::remove(Utf8Path(Tmp() + "gnuplot.txt"));
        const auto run = Run(c.Environment);
        EXPECT_EQ(run.Exit, 7) << c.Name << ": " << run.Err;
        EXPECT_TRUE(GnuplotRun().starts_with(places + c.Run + "\\"))
            << c.Name << ": " << GnuplotRun();
        for (const char* place : {"pf86", "local", "path", "mine"})
            fs::remove_all(Utf8Path(places + place));
    }
}

TEST_F(WindowsFrontEnd, WithoutGnuplotSaysWhereItLookedAndHowToInstallIt) {
    ShowInstance(Host, 20, 10);
    const std::string places = Places.Path();
    const auto nowhere = Run({});
    EXPECT_EQ(nowhere.Exit, 127);
    const char* programFiles = std::getenv("ProgramFiles");
    ASSERT_TRUE(programFiles);
    for (const std::string& place :
         {programFiles + std::string("\\gnuplot\\bin\\wgnuplot.exe"),
          places + "pf86\\gnuplot\\bin\\wgnuplot.exe",
          places + "local\\Programs\\gnuplot\\bin\\wgnuplot.exe",
          std::string("wgnuplot.exe and gnuplot.exe on PATH"), std::string("installer"),
          std::string("C:\\Program Files\\gnuplot\\"), std::string("GENINST_GNUPLOT")})
        EXPECT_NE(nowhere.Err.find(place), std::string::npos) << place << " in " << nowhere.Err;
    EXPECT_TRUE(nowhere.Err.starts_with("wgnuplot: Geninst found no gnuplot")) << nowhere.Err;

    // A chosen gnuplot that is not there is said, and no other is taken.
    PlaceGnuplot(places + "pf86\\gnuplot\\bin\\wgnuplot.exe");
    const auto chosen = Run({"GENINST_GNUPLOT=" + places + "gone\\wgnuplot.exe"});
    EXPECT_EQ(chosen.Exit, 127);
    EXPECT_TRUE(chosen.Err.starts_with("wgnuplot: GENINST_GNUPLOT names " + places +
                                       "gone\\wgnuplot.exe, which does not exist."))
        << chosen.Err;
    EXPECT_FALSE(Host.Exists("tmp/gnuplot.txt"));

    const auto noScript = RunProgram({GENINST_FRONTEND, "missing.plt"}, Tmp());
    EXPECT_EQ(noScript.Exit, 1);
    EXPECT_NE(noScript.Err.find("cannot read the script missing.plt"), std::string::npos)
        << noScript.Err;
    EXPECT_EQ(RunProgram({GENINST_FRONTEND}, Tmp()).Exit, 2);
}
