// wgnuplot: the translation of the plot script for gnuplot 5, and the
// program around it (gnuplot found on PATH, the script fed to it).
#include "frontend/scripttranslation.h"
#include "plot/plotscript.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace geninst;
using namespace geninst::frontend;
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

// The GIF terminal of lines 23 to 26 in gnuplot 5's words.
const std::string Gif5 = "set terminal gif small size 640,480 background \"#ffffff\"\n"
                         "set border lc rgb \"#000000\"\n"
                         "set linetype 1 lc rgb \"#ff0000\"\n"
                         "set linetype 2 lc rgb \"#ffa500\"\n"
                         "set linetype 3 lc rgb \"#66cdaa\"\n"
                         "set linetype 4 lc rgb \"#cdb5cd\"\n"
                         "set linetype 5 lc rgb \"#add8e6\"\n"
                         "set linetype 6 lc rgb \"#0000ff\"\n"
                         "set linetype 7 lc rgb \"#dda0dd\"\n"
                         "set linetype 8 lc rgb \"#9500d3\"\n";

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
// it lies; it answers the terminal question like a gnuplot with qt and x11.
void InstallFakeGnuplot(const std::string& folder) {
    const std::string path = folder + "gnuplot";
    std::ofstream(path)
        << "#!/bin/sh\n"
           "cd \""
        << folder
        << "\"\n"
           "/bin/cat > input\n"
           "if /bin/grep -q GPVAL_TERMINALS input; then echo ' dumb qt x11 '; exit 0; fi\n"
           "/bin/mv input stdin\n"
           "echo \"$*\" > args\n"
           "exit 3\n";
    chmod(path.c_str(), 0755);
}

} // namespace

TEST(FrontEnd, FeedsTheTranslatedScriptToGnuplotAndLeavesTheFile) {
    TTestHost host;
    TTempFolder bin;
    InstallFakeGnuplot(bin.Path());
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    host.WriteFile("tmp/Data.dat", "0 0 ");
    const std::string script = host.ReadFile("tmp/genere.plt");
    struct stat before {};
    stat(host.PathOf("tmp/genere.plt").c_str(), &before);

    for (const std::string display : {"DISPLAY", "DISPLAY=:42"}) {
        const auto result = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"),
                                       {"PATH=" + bin.Path(), display});
        EXPECT_EQ(result.Exit, 3) << "gnuplot's own exit status";
        const std::string fed = ReadBytes(bin.Path() + "stdin");
        const bool screen = display != "DISPLAY";
        EXPECT_EQ(fed, TranslateScript(script, {screen ? "qt" : "", DataDatOnly}));
        EXPECT_EQ(host.ReadFile("tmp/genere.plt"), script);
        std::ifstream args(bin.Path() + "args");
        std::string line;
        std::getline(args, line);
        EXPECT_EQ(line, screen ? "-persist" : "") << "the window stays after gnuplot ends";
    }
    struct stat after {};
    stat(host.PathOf("tmp/genere.plt").c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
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
