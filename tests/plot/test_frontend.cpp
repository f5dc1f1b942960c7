// wgnuplot: the translation of the plot script for gnuplot 5, and the
// program around it (gnuplot found on PATH, the script fed to it).
#include "frontend/scripttranslation.h"
#include "plot/plotcommands.h"
#include "plot/plotscript.h"
#include "support/gnuplot5.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>

using namespace geninst;
using namespace geninst::frontend;
using geninst::testing::CompileLocale;
using geninst::testing::Gif5;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;
namespace fs = std::filesystem;

namespace {

// Resolves "data.dat" as a case-sensitive folder holding "Data.dat" would.
std::optional<std::string> DataDatOnly(const std::string& name) {
    if (name == "data.dat" || name == "Data.dat") return std::string("Data.dat");
    return std::nullopt;
}

std::string Script(TPlotVariant variant, const TTestHost& host) {
    WritePlotScript(variant, "Une instance avec A=20 B=10", host.PathOf("tmp/"));
    return host.ReadFile("tmp/genere.plt");
}

} // namespace

TEST(ScriptTranslation, InstanceScriptWithoutDisplay) {
    TTestHost host;
    const std::string tmp = host.PathOf("tmp/");
    const std::string translated =
        TranslateScript(Script(TPlotVariant::Instance, host), {"", DataDatOnly});
    EXPECT_EQ(translated, "# -------------------------\r\n"
                          "# Date :  avril 2006\r\n"
                          "# Auteur : genere automatiquement\r\n"
                          "# -------------------------\r\n"
                          "set tics out\r\n"
                          "# affichage 1\r\n"
                          "# -----------\r\n"
                          "reset\r\n"
                          "set key off\r\n"
                          "# no display, no screen plot: set term windows\n"
                          "set xlabel \"x\"\r\n"
                          "set ylabel \"y\"\r\n"
                          "# titre du sch\xE9ma\r\n"
                          "set title \"Une instance avec A=20 B=10\"\r\n"
                          "show title\r\n"
                          "# plot \"" +
                              tmp +
                              "Data.dat\"\n"
                              "set terminal emf\r\n"
                              "set output \"" +
                              tmp +
                              "courbe.emf\"\r\n"
                              "plot [-300:300] [-300:300]  \"Data.dat\"\r\n"
                              "set terminal png small\r\n"
                              "set output \"" +
                              tmp +
                              "courbe.png\"\r\n"
                              "plot [-300:300] [-300:300]  \"Data.dat\"\r\n" +
                              Gif5 + "set output \"" + tmp +
                              "courbe.gif\"\r\n"
                              "plot [-300:300] [-300:300]  \"Data.dat\"\n"
                              "# pause -1 \"Press OK when ready\"\n");
}

TEST(ScriptTranslation, SolutionScriptWithAScreen) {
    TTestHost host;
    const std::string script = Script(TPlotVariant::Solution, host);
    const std::string translated = TranslateScript(script, {"qt", DataDatOnly});
    // The screen plot stays, on the platform's screen terminal.
    EXPECT_NE(translated.find("\r\nset key off\r\nset terminal qt\nset xlabel"), std::string::npos);
    EXPECT_NE(translated.find("\r\nplot \"" + host.PathOf("tmp/Data.dat") + "\" with lines\r\n"),
              std::string::npos);
    EXPECT_NE(translated.find(Gif5), std::string::npos);
    EXPECT_NE(translated.find("plot [-300:300] [-300:300]  \"Data.dat\" with lines\n#"),
              std::string::npos);
    EXPECT_TRUE(translated.ends_with("\n# pause -1 \"Press OK when ready\"\n"));
    EXPECT_EQ(translated.find("data.dat"), std::string::npos);
    EXPECT_EQ(translated.find("windows"), std::string::npos);
}

TEST(ScriptTranslation, CommandsOneByOne) {
    const struct {
        const char* Screen;
        std::string Script;
        std::string Translated;
    } cases[] = {
        // The screen terminal, by any abbreviation, its options dropped.
        {"wxt", "set t win\n", "set terminal wxt\n"},
        {"x11", "set terminal windows color solid\r\n", "set terminal x11\n"},
        // Without a display every plot on it is skipped, up to the next terminal.
        {"", "set term windows\np 'a'\nreplot\nset term png\nplot 'a'\n",
         "# no display, no screen plot: set term windows\n# p 'a'\n# replot\nset term png\n"
         "plot 'a'\n"},
        // Everything else stays byte for byte.
        {"", "set title \"set term windows\"\r\nshow title\r\n",
         "set title \"set term windows\"\r\nshow title\r\n"},
        {"", "set terminal gif small size 640,480\r\n", "set terminal gif small size 640,480\r\n"},
        {"", "set terminal png small\r\n", "set terminal png small\r\n"},
        {"", "pause 2\r\n", "pause 2\r\n"},
        {"", "pause -1\r\n", "# pause -1\n"},
        {"", "set terminal gif xffffff x000000 x404040 xff0000\n",
         "set terminal gif background \"#ffffff\"\nset border lc rgb \"#000000\"\n"
         "set linetype 1 lc rgb \"#ff0000\"\n"},
        // The data file of each plot element; titles and other strings are left.
        {"", "plot 'data.dat' title \"data.dat\", \"data.dat\" using 1:(f($2, 3)) w l\n",
         "plot 'Data.dat' title \"data.dat\", \"Data.dat\" using 1:(f($2, 3)) w l\n"},
        {"", "plot [0:1] [\"a\":\"b\"] \"x.dat\"\n", "plot [0:1] [\"a\":\"b\"] \"x.dat\"\n"},
        {"", "set output \"data.dat\"\n", "set output \"data.dat\"\n"},
        // A last line without a line end is a command too.
        {"", "show title", "show title"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateScript(c.Script, {c.Screen, DataDatOnly}), c.Translated) << c.Script;
}

TEST(ScriptTranslation, OnWindowsTheScreenTerminalAndThePauseStay) {
    // gnuplot for Windows has the screen terminal, and reads the script from
    // a file: it waits at the pause for the user's OK.
    TTranslationContext windows{"windows", nullptr};
    windows.KeepPause = true;
    const struct {
        std::string Script;
        std::string Translated;
    } cases[] = {
        {"set term windows\r\nplot \"a\"\r\n", "set term windows\r\nplot \"a\"\r\n"},
        {"set t win\r\n", "set t win\r\n"},
        {"pause -1 \"Press OK when ready\"\r\n", "pause -1 \"Press OK when ready\"\r\n"},
        {"plot 'data.dat'\r\n", "plot 'data.dat'\r\n"}, // names ignore case there
        {"set terminal gif xffffff\r\n", "set terminal gif background \"#ffffff\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateScript(c.Script, windows), c.Translated) << c.Script;
}

TEST(ScriptTranslation, DataFileResolvedIgnoringCaseOnlyWhenMissingAsWritten) {
    TTempFolder folder;
    const std::string tmp = folder.Path();
    std::ofstream(tmp + "Data.dat") << "0 0";
    std::ofstream(tmp + "two.dat") << "";
    std::ofstream(tmp + "Two.dat") << "";
    const struct {
        std::string Name;
        std::optional<std::string> Resolved;
    } cases[] = {
        {"data.dat", "Data.dat"},      {"DATA.DAT", "Data.dat"},
        {"Data.dat", "Data.dat"},      {tmp + "data.dat", tmp + "Data.dat"},
        {"two.dat", "two.dat"},    // exists as written
        {"TWO.dat", std::nullopt}, // two candidates: none is taken
        {"missing.dat", std::nullopt}, {"nofolder/data.dat", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveIgnoringCase(tmp, c.Name), c.Resolved) << c.Name;
}

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in for gnuplot that records what it is given, in the folder where
// it lies; it answers the terminal question with `terminals`.
void InstallFakeGnuplot(const std::string& folder, const std::string& terminals) {
    const std::string path = folder + "gnuplot";
    std::ofstream(path) << "#!/bin/sh\n"
                           "cd \""
                        << folder
                        << "\"\n"
                           "/bin/cat > input\n"
                           "if /bin/grep -q GPVAL_TERMINALS input; then echo ' "
                        << terminals
                        << " '; exit 0; fi\n"
                           "/bin/mv input stdin\n"
                           "echo \"$*\" > args\n"
                           "echo \"$QT_QPA_PLATFORM\" > platform\n"
                           "exit 3\n";
    chmod(path.c_str(), 0755);
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

struct TFed {
    int Exit = -1;
    std::string Script;   // on its standard input
    std::string Options;  // its command line
    std::string Platform; // QT_QPA_PLATFORM as it got it
};

// The front end run on the script in `host`'s tmp folder, with a fake gnuplot
// that has `terminals`.
TFed RunOnFakeGnuplot(const TTestHost& host, const std::string& terminals,
                      const std::vector<std::string>& environment) {
    TTempFolder bin;
    InstallFakeGnuplot(bin.Path(), terminals);
    std::vector<std::string> changes{"PATH=" + bin.Path(), "QT_QPA_PLATFORM", "LC_ALL=C"};
    changes.insert(changes.end(), environment.begin(), environment.end());
    const auto result = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"), changes);
    return {result.Exit, ReadBytes(bin.Path() + "stdin"), FirstLine(bin.Path() + "args"),
            FirstLine(bin.Path() + "platform")};
}

} // namespace

TEST(FrontEnd, FeedsTheTranslatedScriptToGnuplotAndLeavesTheFile) {
    TTestHost host;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    host.WriteFile("tmp/Data.dat", "0 0 ");
    const std::string script = host.ReadFile("tmp/genere.plt");
    struct stat before {};
    stat(host.PathOf("tmp/genere.plt").c_str(), &before);

    const struct {
        const char* Name;
        std::vector<std::string> Environment;
        std::string Terminals; // those of the installed gnuplot
        std::string Screen;    // the terminal it is given for "windows"
        std::string Platform;  // QT_QPA_PLATFORM as gnuplot gets it
    } cases[] = {
        {"no display", {"DISPLAY", "WAYLAND_DISPLAY"}, "dumb qt x11", "", ""},
        {"X", {"DISPLAY=:42", "WAYLAND_DISPLAY"}, "dumb qt x11", "qt", ""},
        {"X without qt", {"DISPLAY=:42"}, "dumb x11", "x11", ""},
        {"X and Wayland", {"DISPLAY=:42", "WAYLAND_DISPLAY=wayland-0"}, "qt x11", "qt", ""},
        // Only gnuplot's qt window goes to Wayland, and on Qt's Wayland
        // platform unless the user chose one.
        {"Wayland alone", {"DISPLAY", "WAYLAND_DISPLAY=wayland-0"}, "dumb qt x11", "qt", "wayland"},
        {"Wayland, the user's platform",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=xcb"},
         "qt",
         "qt",
         "xcb"},
        {"Wayland without qt",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-0"},
         "dumb wxt x11",
         "",
         "wayland"},
    };
    for (const auto& c : cases) {
        const TFed fed = RunOnFakeGnuplot(host, c.Terminals, c.Environment);
        EXPECT_EQ(fed.Exit, 3) << c.Name << ": gnuplot's own exit status";
        EXPECT_EQ(fed.Script, TranslateScript(script, {c.Screen, DataDatOnly})) << c.Name;
        EXPECT_EQ(fed.Options, c.Screen.empty() ? "" : "-persist")
            << c.Name << ": the window stays after gnuplot ends";
        EXPECT_EQ(fed.Platform, c.Platform) << c.Name;
        EXPECT_EQ(host.ReadFile("tmp/genere.plt"), script);
    }
    struct stat after {};
    stat(host.PathOf("tmp/genere.plt").c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST(FrontEnd, ReadsTheDecimalCommaWhereTheLocaleHasOne) {
    TTempFolder locales;
    for (const char* locale : {"fr_FR.UTF-8", "de_DE.UTF-8"})
        if (const std::string missing = CompileLocale(locales.Path(), locale); !missing.empty())
            GTEST_SKIP() << missing;
    TTestHost host;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    host.WriteFile("tmp/Data.dat", "0 0 ");
    const std::string script = host.ReadFile("tmp/genere.plt");
    const struct {
        std::vector<std::string> Environment;
        bool Comma;
    } cases[] = {
        {{"LC_ALL=fr_FR.UTF-8"}, true},
        {{"LANG=de_DE.UTF-8"}, true},
        {{"LANG=C", "LC_NUMERIC=fr_FR.UTF-8"}, true},
        {{"LC_NUMERIC=C", "LANG=fr_FR.UTF-8"}, false},
        {{"LC_ALL=C", "LC_NUMERIC=fr_FR.UTF-8"}, false},
        {{"LC_ALL=C.UTF-8"}, false},
        {{"LC_ALL=xx_XX.UTF-8"}, false}, // no such locale: the point
    };
    for (const auto& c : cases) {
        std::vector<std::string> environment{"LOCPATH=" + locales.Path(), "LC_ALL", "LC_NUMERIC",
                                             "LANG"};
        environment.insert(environment.end(), c.Environment.begin(), c.Environment.end());
        const TFed fed = RunOnFakeGnuplot(host, "dumb", environment);
        TTranslationContext context{"", DataDatOnly};
        context.RegionalDecimalSign = c.Comma;
        EXPECT_EQ(fed.Script, TranslateScript(script, context)) << c.Environment.back();
        EXPECT_EQ(fed.Script.starts_with("set decimalsign locale\n"), c.Comma);
    }
    EXPECT_EQ(host.ReadFile("tmp/genere.plt"), script);
}

TEST(FrontEnd, MissingGnuplotOrScriptIsSaidOnStandardError) {
    TTestHost host;
    TTempFolder emptyBin;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    const auto noGnuplot = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"),
                                      {"PATH=" + emptyBin.Path()});
    EXPECT_EQ(noGnuplot.Exit, 127);
    EXPECT_NE(noGnuplot.Err.find("gnuplot was not found on PATH"), std::string::npos)
        << noGnuplot.Err;

    const auto noScript = RunProgram({GENINST_FRONTEND, "missing.plt"}, host.PathOf("tmp"));
    EXPECT_EQ(noScript.Exit, 1);
    EXPECT_NE(noScript.Err.find("cannot read the script missing.plt"), std::string::npos)
        << noScript.Err;

    const auto usage = RunProgram({GENINST_FRONTEND}, host.PathOf("tmp"));
    EXPECT_EQ(usage.Exit, 2);
    EXPECT_NE(usage.Err.find("Usage: wgnuplot SCRIPT"), std::string::npos);
}

TEST(FrontEnd, PicturesUnderADecimalCommaEqualThoseUnderAPoint) {
    if (!std::filesystem::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is missing";
    TTempFolder locales;
    const std::vector<std::string> comma{"fr_FR.UTF-8", "de_DE.UTF-8"};
    for (const std::string& locale : comma)
        if (const std::string missing = CompileLocale(locales.Path(), locale); !missing.empty())
            GTEST_SKIP() << missing;

    // Each plot command as under each locale, then the front end on the real
    // gnuplot; it returns when gnuplot has written the pictures.
    std::map<std::string, std::string> pictures; // locale and variant: the pictures' bytes
    for (const std::string& locale : {std::string("C"), comma[0], comma[1]}) {
        for (const bool instance : {true, false}) {
            TTestHost host;
            host.Settings.DecimalSeparator = locale == "C" ? '.' : ',';
            host.WriteFile("Solution/Solution.txt", "0.5 0.25\r\n120.75 -80.5\r\n-33.3 250.9\r\n");
            if (instance)
                ShowInstance(host, 40, 6);
            else
                ShowSolution(host, 40, 6);
            const std::string data = host.ReadFile("tmp/Data.dat");
            // The data as written under the locale: its separator, and only it.
            const bool point = locale == "C";
            EXPECT_EQ(data.find(point ? ',' : '.'), std::string::npos) << data;
            EXPECT_NE(data.find(point ? '.' : ','), std::string::npos) << data;
            const auto run = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"),
                                        {"DISPLAY", "WAYLAND_DISPLAY", "LC_NUMERIC", "LANG",
                                         "LOCPATH=" + locales.Path(), "LC_ALL=" + locale});
            EXPECT_EQ(run.Exit, 0) << locale << ": " << run.Err;
            const std::string name = instance ? "tmp/courbe" : "tmp/Solution";
            for (const char* format : {".png", ".gif", ".emf"}) {
                const std::string bytes = host.ReadFile(name + format);
                EXPECT_GT(bytes.size(), 1000u) << locale << " " << name << format;
                pictures[locale + " " + name + format] = bytes;
            }
        }
    }
    for (const std::string& locale : comma)
        for (const char* name : {"tmp/courbe", "tmp/Solution"})
            for (const char* format : {".png", ".gif", ".emf"}) {
                const std::string picture = std::string(name) + format;
                EXPECT_TRUE(pictures[locale + " " + picture] == pictures["C " + picture])
                    << picture << " under " << locale << " differs from the one under C";
            }
}
