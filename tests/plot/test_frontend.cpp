// wgnuplot: the translation of the plot script for gnuplot 5, and the
// program around it (gnuplot found on PATH, the script fed to it).
#include "frontend/gnuplotmessages.h"
#include "frontend/screen.h"
#include "frontend/scripttranslation.h"
#include "plot/plotcommands.h"
#include "plot/plotscript.h"
#include "support/fake_screens.h"
#include "support/gnuplot5.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace geninst;
using namespace geninst::frontend;
using geninst::testing::CompileLocale;
using geninst::testing::DisplayWithoutServer;
using geninst::testing::Gif5;
using geninst::testing::RunProgram;
using geninst::testing::TFakeServer;
using geninst::testing::TFakeXDisplay;
using geninst::testing::TServerManner;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;
using geninst::testing::WaylandGlobalEvent;
using geninst::testing::XFailedReply;
using geninst::testing::XSuccessReply;
namespace fs = std::filesystem;

namespace {

// Resolves "data.dat" as a case-sensitive folder holding "Data.dat" would.
std::optional<std::string> DataDatOnly(const std::string& name) {
    // Any name but these two gives nullopt, and the translation then leaves the name as it was
    // written, as the "x.dat" case below shows.
    if (name == "data.dat" || name == "Data.dat") return std::string("Data.dat");
    return std::nullopt;
}

// Has WritePlotScript write the script into the host's tmp folder and returns its bytes, so that
// the tests translate what the program really writes. The folder's name must end with a slash,
// because file names are appended to it directly.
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
    // The whole text is compared, line ends included. Commands turned into comments, such as the
    // screen terminal and the pause, end in "\n" alone, while lines left as they were keep "\r\n".
    // The accented letter of the title comment is the single byte E9 and must pass through
    // unconverted.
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
    // With a screen named, this plot is no longer a comment, unlike in the script translated
    // without a display.
    EXPECT_NE(translated.find("\r\nplot \"" + host.PathOf("tmp/Data.dat") + "\" with lines\r\n"),
              std::string::npos);
    EXPECT_NE(translated.find(Gif5), std::string::npos);
    // The "#" at the end is the start of the pause turned into a comment: nothing may slip in
    // between the last plot and it.
    EXPECT_NE(translated.find("plot [-300:300] [-300:300]  \"Data.dat\" with lines\n#"),
              std::string::npos);
    EXPECT_TRUE(translated.ends_with("\n# pause -1 \"Press OK when ready\"\n"));
    // No data file may keep the lower-case spelling, which a case-sensitive folder holding
    // "Data.dat" would not find.
    EXPECT_EQ(translated.find("data.dat"), std::string::npos);
    EXPECT_EQ(translated.find("windows"), std::string::npos);
}

TEST(ScriptTranslation, CommandsOneByOne) {
    // `Screen` lists the terminals that may replace "windows", separated by blanks. An empty one
    // means that there is no display, and the plots meant for the screen become comments.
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
        // Several screen terminals: gnuplot takes the first it has, or none.
        {"qt x11", "set term windows\n",
         "if (strstrt(\" \".GPVAL_TERMINALS.\" \", \" qt \")) { set terminal qt } else { if "
         "(strstrt(\" \".GPVAL_TERMINALS.\" \", \" x11 \")) { set terminal x11 } else { set "
         "terminal unknown } }\n"},
        // A last line without a line end is a command too.
        {"", "show title", "show title"},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so that one failing case doesn't hide the others. The
    // script of the case is printed to tell which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(TranslateScript(c.Script, {c.Screen, DataDatOnly}), c.Translated) << c.Script;
}

// The recorded line is what lets a message of gnuplot be traced back to the user's script. It has
// to stay right where one command is added and where several lines become one.
TEST(ScriptTranslation, EachCommandKnowsTheScriptLineWhereItBegins) {
    TTestHost host;
    TTranslationContext context{"", DataDatOnly};
    context.RegionalDecimalSign = true;
    const std::vector<TTranslatedCommand> commands =
        TranslateCommands(Script(TPlotVariant::Instance, host), context);
    // The decimal sign's line, then the 29 lines, of which 23 to 26 are one command.
    ASSERT_EQ(commands.size(), 27u);
    // The added command stands on no line of the script, so it gets 0, a number that no real line
    // has.
    EXPECT_EQ(commands[0].Line, 0);
    EXPECT_EQ(commands[0].Text, "set decimalsign locale\n");
    for (int line = 1; line <= 22; ++line)
        EXPECT_EQ(commands[static_cast<std::size_t>(line)].Line, line);
    EXPECT_EQ(commands[23].Line, 23);
    EXPECT_TRUE(commands[23].Text.starts_with("set terminal gif small size 640,480 background"));
    EXPECT_EQ(commands[24].Line, 27);
    EXPECT_EQ(commands[26].Line, 29);
    EXPECT_EQ(commands[26].Text, "# pause -1 \"Press OK when ready\"\n");
}

TEST(ScriptTranslation, OnWindowsTheScreenTerminalAndThePauseStay) {
    // gnuplot for Windows has the screen terminal, and reads the script from
    // a file: it waits at the pause for the user's OK.
    TTranslationContext windows{"windows", nullptr};
    // Without this flag the pause becomes a comment, as in the cases without a display above.
    // There the script is fed through standard input, here gnuplot reads it from a file.
    windows.KeepPause = true;
    // Only the old colour list of the gif terminal is rewritten here: "xffffff" becomes a
    // background option even on Windows. With no resolver given (nullptr), the names of data files
    // stay as written.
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

// Works on real files and needs a file system that tells case apart, since "two.dat" and "Two.dat"
// must exist side by side.
TEST(ScriptTranslation, DataFileResolvedIgnoringCaseOnlyWhenMissingAsWritten) {
    TTempFolder folder;
    const std::string& tmp = folder.Path();
    std::ofstream(tmp + "Data.dat") << "0 0";
    std::ofstream(tmp + "two.dat") << "";
    std::ofstream(tmp + "Two.dat") << "";
    // The answer keeps the form of the question: a bare name gives a bare name, a full path gives
    // a full path. An exact match is taken even if another spelling lies beside it. A name that
    // fits two files equally badly, or lies in a folder that doesn't exist, gives nothing.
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

// Reads the file whole, blanks and line ends included. A file that can't be opened gives an empty
// string, so a fake gnuplot that never ran shows up as empty records and not as an exception.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in for gnuplot that records what it is given, in the folder where
// it lies, and how often it ran.
void InstallFakeGnuplot(const std::string& folder) {
    // The file must be named exactly "gnuplot", for the front end looks that name up on PATH.
    const std::string path = folder + "gnuplot";
    std::ofstream(path) << "#!/bin/sh\n"
                           "cd \""
                        << folder
                        << "\"\n"
                           "/bin/cat > stdin\n"
                           "echo run >> runs\n"
                           "echo \"$*\" > args\n"
                           "echo \"$QT_QPA_PLATFORM\" > platform\n"
                           "echo \"$DISPLAY/$WAYLAND_DISPLAY\" > screen\n"
                           "exit 3\n";
    // Without the execute permission the file can't be started as a program. The stream above is
    // already closed, which matters too: Linux refuses to run a file that is still open for
    // writing.
    chmod(path.c_str(), 0755);
}

// Drops the line end that echo adds. A missing file gives an empty string.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// RunOnFakeGnuplot fills this by position, so the order of the fields must match the list it
// returns. Swapping two of the strings would still compile.
struct TFed {
    int Exit = -1;
    std::string Script;   // on its standard input
    std::string Options;  // its command line
    std::string Platform; // QT_QPA_PLATFORM as it got it
    std::string Screen;   // DISPLAY/WAYLAND_DISPLAY as it got them
    std::string Runs;     // a line "run" for each run
    std::string Err;      // the front end's standard error
};

// The front end run on the script in `host`'s tmp folder, with a fake gnuplot.
TFed RunOnFakeGnuplot(const TTestHost& host, const std::vector<std::string>& environment) {
    // The folder lives until the function returns, and the records are read while the result is
    // built, before it is removed.
    TTempFolder bin;
    InstallFakeGnuplot(bin.Path());
    // "NAME=value" sets a variable, a bare name takes it away. The caller's entries come last so
    // that they win over these defaults: "QT_QPA_PLATFORM=xcb" over the bare name, another LC_ALL
    // over "C".
    std::vector<std::string> changes{"PATH=" + bin.Path(), "QT_QPA_PLATFORM", "LC_ALL=C"};
    changes.insert(changes.end(), environment.begin(), environment.end());
    // PATH holds the fake's folder alone, so a gnuplot installed on the machine can't be picked up
    // instead.
    const auto result = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"), changes);
    return {result.Exit,
            ReadBytes(bin.Path() + "stdin"),
            FirstLine(bin.Path() + "args"),
            FirstLine(bin.Path() + "platform"),
            FirstLine(bin.Path() + "screen"),
            ReadBytes(bin.Path() + "runs"),
            result.Err};
}

// One entry of an Xauthority file: each field after the family counted by
// two bytes, most significant first.
std::string XAuthorityEntry(std::uint16_t family, const std::string& address,
                            const std::string& number, const std::string& name,
                            const std::string& data) {
    // The family has no length before it, its two bytes open the entry.
    std::string entry{static_cast<char>(family >> 8), static_cast<char>(family & 0xFF)};
    // For "box", "7", "MIT-MAGIC-COOKIE-1" and a cookie of 16 bytes the fields take 5, 3, 20 and
    // 18 bytes, which with the family makes an entry of 48. The cases of shortened entries below
    // cut at offsets counted this way.
    for (const std::string* field : {&address, &number, &name, &data}) {
        entry += static_cast<char>(field->size() >> 8);
        entry += static_cast<char>(field->size() & 0xFF);
        entry += *field;
    }
    return entry;
}

std::string HostName() {
    // The zeroed buffer and the size less one keep a terminating zero even when the host's name is
    // too long and gets cut.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// The request of an X client that sends its numbers least significant byte
// first, with `name` and `data` as its authorization.
std::string XSetupRequest(const std::string& name, const std::string& data) {
    // Fills up to a multiple of four: 18 bytes get 2 more, 16 get none. The outer "% 4" is for the
    // multiples of four, which would otherwise get 4 bytes too many.
    const auto padded = [](const std::string& s) {
        return s + std::string((4 - s.size() % 4) % 4, '\0');
    };
    // The twelve fixed bytes of the setup request: 'l' for the byte order, an unused byte, version
    // 11.0, the two lengths and two unused bytes. The lengths are those before padding. Writing
    // only their low byte is enough for the short strings used here. With a cookie the request has
    // 12 + 20 + 16 = 48 bytes, without one just the 12.
    return std::string{'l',
                       0,
                       11,
                       0,
                       0,
                       0,
                       static_cast<char>(name.size()),
                       0,
                       static_cast<char>(data.size()),
                       0,
                       0,
                       0} +
           padded(name) + padded(data);
}

} // namespace

// The entries are built in memory and FindXCookie is asked directly, so this test needs neither an
// X server nor a file on disk.
TEST(Screen, TheXCookieOfTheDisplayFromTheAuthorityFile) {
    const std::string cookie = "0123456789abcdef", other = "fedcba9876543210";
    const std::string mit = "MIT-MAGIC-COOKIE-1";
    // The lengths are given because an address can hold zero bytes, at which a plain C string
    // would end.
    const std::string loopback("\x7f\x00\x00\x01", 4), lan("\xc0\xa8\x01\x07", 4);
    // An entry fits when family, address and display number all do, with two wildcards: an empty
    // number stands for any display, and the wild family for any host. The two damaged entries
    // follow from the 48 bytes of a whole one. Cut at 30, it ends right after the name, with no
    // length for the cookie. Cut at 34 with two bytes added, it promises 16 bytes of cookie and
    // holds 4.
    const struct {
        const char* Name;
        std::string File;
        std::uint16_t Family;
        std::string Address;
        std::optional<std::string> Found;
    } cases[] = {
        {"the host's entry", XAuthorityEntry(XFamilyLocal, "box", "7", mit, cookie), XFamilyLocal,
         "box", cookie},
        {"another host", XAuthorityEntry(XFamilyLocal, "other", "7", mit, cookie), XFamilyLocal,
         "box", std::nullopt},
        {"another display", XAuthorityEntry(XFamilyLocal, "box", "70", mit, cookie), XFamilyLocal,
         "box", std::nullopt},
        {"any display of the host", XAuthorityEntry(XFamilyLocal, "box", "", mit, cookie),
         XFamilyLocal, "box", cookie},
        {"any host", XAuthorityEntry(XFamilyWild, "", "7", mit, cookie), XFamilyInternet, lan,
         cookie},
        {"the first that fits",
         XAuthorityEntry(XFamilyLocal, "box", "8", mit, other) +
             XAuthorityEntry(XFamilyLocal, "box", "7", mit, cookie) +
             XAuthorityEntry(XFamilyLocal, "box", "7", mit, other),
         XFamilyLocal, "box", cookie},
        {"another kind of authorization passed over",
         XAuthorityEntry(XFamilyLocal, "box", "7", "XDM-AUTHORIZATION-1", other) +
             XAuthorityEntry(XFamilyLocal, "box", "7", mit, cookie),
         XFamilyLocal, "box", cookie},
        {"an address of the internet", XAuthorityEntry(XFamilyInternet, lan, "7", mit, cookie),
         XFamilyInternet, lan, cookie},
        {"the same bytes of another family",
         XAuthorityEntry(XFamilyInternet, "box", "7", mit, cookie), XFamilyLocal, "box",
         std::nullopt},
        {"another address", XAuthorityEntry(XFamilyInternet, loopback, "7", mit, cookie),
         XFamilyInternet, lan, std::nullopt},
        {"an entry cut short", XAuthorityEntry(XFamilyLocal, "box", "7", mit, cookie).substr(0, 30),
         XFamilyLocal, "box", std::nullopt},
        {"a length past the end",
         XAuthorityEntry(XFamilyLocal, "box", "7", mit, cookie).substr(0, 34) + "\xff\xff",
         XFamilyLocal, "box", std::nullopt},
        {"an empty file", "", XFamilyLocal, "box", std::nullopt},
    };
    for (const auto& c : cases) {
        // Display "7" is asked for in every case, so the entry for "70" checks that numbers are
        // compared whole and not by their beginning.
        const auto found = FindXCookie(c.File, c.Family, c.Address, "7");
        // Only the cookie's bytes are compared, and "nothing found" becomes an empty optional, so
        // one line checks both outcomes.
        EXPECT_EQ(found ? std::optional(found->Data) : std::nullopt, c.Found) << c.Name;
        if (found) {
            EXPECT_EQ(found->Name, mit) << c.Name;
        }
    }
}

TEST(Screen, AnXServerIsAskedAtTheSocketItsNameDesignates) {
    const TFakeXDisplay local;
    // Without a listening socket the cases below would say nothing about AskXServer, so the test
    // stops here.
    ASSERT_GE(local.Server->Fd(), 0);
    const TFakeServer tcp(TServerManner::Answers, XSuccessReply());
    // X display N listens on TCP port 6000 + N, so a port of 6000 or less would give no usable
    // display number. A server on port 40123, say, is display 34123.
    ASSERT_GT(tcp.Port(), 6000);
    const std::string tcpNumber = std::to_string(tcp.Port() - 6000);
    // A name of the form ":N" that no server answers. Dropping its first character leaves the
    // number for the TCP case below.
    const std::string nobody = DisplayWithoutServer();
    const std::string number = std::to_string(local.Number);
    // The names that answer cover the local socket with and without "unix", a trailing screen
    // number such as ".0", and TCP with and without the "tcp/" prefix. The malformed ones must end
    // as "no answer" just like a server that isn't there.
    const struct {
        std::string Display;
        bool Answers;
    } cases[] = {
        {":" + number, true},
        {":" + number + ".0", true},
        {"unix:" + number, true},
        {"unix/:" + number, true},
        {"127.0.0.1:" + tcpNumber, true},
        {"localhost:" + tcpNumber + ".1", true},
        {"tcp/127.0.0.1:" + tcpNumber, true},
        {nobody, false},
        {"127.0.0.1:" + nobody.substr(1), false},
        {"", false},
        {":", false},
        {"no-display", false},
        {":x", false},
        {"host::0", false},
        {"no-such-host.invalid:0", false},
    };
    // Ten seconds is only an upper limit: a server that answers ends the wait at once.
    for (const auto& c : cases)
        EXPECT_EQ(AskXServer(c.Display, "", std::chrono::seconds(10)).Answer,
                  c.Answers ? TXAnswer::Success : TXAnswer::None)
            << c.Display;
}

TEST(Screen, OnlyAnXServersSuccessIsAScreen) {
    // The reason's length stands in the seventh and eighth bytes, counted in units of four bytes:
    // 3 units are the 9 letters of "Try again" and 3 zeros. The explicit sizes keep the zeros, at
    // which a C string would stop.
    const std::string authenticate =
        std::string("\x02\0\0\0\0\0\x03\0", 8) + std::string("Try again\0\0\0", 12);
    const std::string failedNewline = XFailedReply("No protocol specified\n");
    // The first byte of an answer tells refusal, success or a demand for more, and the version
    // must be 11 as well. So a success byte followed by version 12 counts as no X server, and so
    // does an HTTP reply. The escape byte in a reason is replaced because the reason is printed
    // for the user and could otherwise steer the terminal.
    const struct {
        const char* Name;
        TServerManner Manner;
        std::string Answer;
        TXAnswer Expected;
        std::string Reason;
    } cases[] = {
        {"success", TServerManner::Answers, XSuccessReply(), TXAnswer::Success, ""},
        {"refused", TServerManner::Answers, XFailedReply("Authorization required"),
         TXAnswer::Failed, "Authorization required"},
        {"refused, the reason's line end dropped", TServerManner::Answers, failedNewline,
         TXAnswer::Failed, "No protocol specified"},
        {"refused, control bytes shown as '?'", TServerManner::Answers,
         XFailedReply("bad\x1b[2Jcookie"), TXAnswer::Failed, "bad?[2Jcookie"},
        {"refused without a reason", TServerManner::Answers, XFailedReply(""), TXAnswer::Failed,
         ""},
        {"more authentication asked for", TServerManner::Answers, authenticate,
         TXAnswer::Authenticate, "Try again"},
        // Anything else on the port: not an X server.
        {"another protocol version", TServerManner::Answers, std::string("\x01\0\x0c\0\0\0\0\0", 8),
         TXAnswer::None, ""},
        {"another protocol", TServerManner::Answers, "HTTP/1.1 400 Bad Request\r\n\r\n",
         TXAnswer::None, ""},
        {"an answer cut short", TServerManner::Answers, XSuccessReply().substr(0, 5),
         TXAnswer::None, ""},
        {"silent", TServerManner::Silent, "", TXAnswer::None, ""},
        {"closes at once", TServerManner::Closes, "", TXAnswer::None, ""},
    };
    // Every manner of answering is tried over the local socket and over TCP, since both ways of
    // connecting must reach the same verdict.
    for (const auto& c : cases) {
        const TFakeXDisplay local(c.Manner, c.Answer);
        const TFakeServer tcp(c.Manner, c.Answer);
        ASSERT_GE(local.Server->Fd(), 0);
        ASSERT_GT(tcp.Port(), 6000);
        // A server that answers has all the time it could need; one that
        // does not would never answer, however long the wait.
        const auto wait = c.Manner == TServerManner::Answers && c.Expected != TXAnswer::None
                              ? std::chrono::milliseconds(10000)
                              : std::chrono::milliseconds(300);
        // For the TCP server the display number is again its port less 6000.
        for (const std::string& display :
             {local.Name(), "127.0.0.1:" + std::to_string(tcp.Port() - 6000)}) {
            const TXReply reply = AskXServer(display, "", wait);
            EXPECT_EQ(reply.Answer, c.Expected) << c.Name << " on " << display;
            // The reason must be empty whenever the server gave none, so text from something that
            // isn't an X server never reaches the user.
            EXPECT_EQ(reply.Reason, c.Reason) << c.Name << " on " << display;
        }
    }
}

// Compares the bytes the servers received with a request built by hand, so an error in the
// authorization part can't hide behind a server that would accept anything.
TEST(Screen, TheSetupRequestCarriesTheDisplaysCookie) {
    if (!std::filesystem::exists("/usr/bin/xauth")) GTEST_SKIP() << "xauth is missing";
    const TFakeXDisplay local;
    ASSERT_GE(local.Server->Fd(), 0);
    const TFakeServer tcp(TServerManner::Answers, XSuccessReply());
    ASSERT_GT(tcp.Port(), 6000);
    const std::string tcpDisplay = "127.0.0.1:" + std::to_string(tcp.Port() - 6000);
    TTempFolder folder;
    const std::string authority = folder.Path() + "Xauthority";
    // The cookie starts with a zero byte, so its length has to be given. It is the same value as
    // the hexadecimal text handed to xauth.
    const std::string cookie("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff",
                             16);
    // The file as xauth writes it, for both displays; on the loopback
    // address, xauth files the cookie under the host's name, as for a local
    // display.
    for (const std::string& display : {local.Name(), tcpDisplay})
        ASSERT_EQ(RunProgram({"/usr/bin/xauth", "-f", authority, "add", display,
                              "MIT-MAGIC-COOKIE-1", "00112233445566778899aabbccddeeff"},
                             folder.Path())
                      .Exit,
                  0);
    // A well-formed file with the right host but an entry for display 1. It serves as the file
    // without the cookie that the displays asked for would need.
    std::ofstream(folder.Path() + "other")
        << XAuthorityEntry(XFamilyLocal, HostName(), "1", "MIT-MAGIC-COOKIE-1", cookie);
    // Without a cookie the request is still sent, with both lengths zero, and the server decides.
    // A missing authority file is no error.
    const struct {
        const char* Name;
        std::string File;
        std::string Request;
    } cases[] = {
        {"the display's cookie", authority, XSetupRequest("MIT-MAGIC-COOKIE-1", cookie)},
        {"a file without it", folder.Path() + "other", XSetupRequest("", "")},
        {"no file", folder.Path() + "missing", XSetupRequest("", "")},
        {"none named", "", XSetupRequest("", "")},
    };
    // The cast gives both pointers the same type, which the braced list of the inner loop needs.
    for (const auto& c : cases)
        for (const TFakeServer* server :
             {static_cast<const TFakeServer*>(local.Server.get()), &tcp}) {
            const std::string display = server == &tcp ? tcpDisplay : local.Name();
            // The servers serve all the cases and keep every request, so only the growth of the
            // list tells whether this call sent one.
            const std::size_t before = server->Received().size();
            EXPECT_EQ(AskXServer(display, c.File, std::chrono::seconds(10)).Answer,
                      TXAnswer::Success)
                << c.Name << " on " << display;
            const std::vector<std::string> received = server->Received();
            // Exactly one request for each call. This has to stop the test on failure, because the
            // next line takes the last element and needs one to be there.
            ASSERT_EQ(received.size(), before + 1) << c.Name << " on " << display;
            EXPECT_EQ(received.back(), c.Request) << c.Name << " on " << display;
        }
}

TEST(Screen, AWaylandCompositorCountsWhenItAnswers) {
    // One folder holds a socket for each way a compositor can behave, and all the servers stay up
    // until the end of the test, but for the one stopped on purpose.
    TTempFolder runtime;
    const TFakeServer compositor(runtime.Path() + "wayland-1", TServerManner::Answers,
                                 WaylandGlobalEvent());
    ASSERT_GE(compositor.Fd(), 0);
    TFakeServer ended(runtime.Path() + "wayland-2", TServerManner::Silent);
    ended.Stop(); // its socket file stays, refusing connections
    std::ofstream(runtime.Path() + "wayland-3") << "not a socket";
    const TFakeServer silent(runtime.Path() + "wayland-4", TServerManner::Silent);
    const TFakeServer closes(runtime.Path() + "wayland-5", TServerManner::Closes);
    const TFakeServer other(runtime.Path() + "wayland-6", TServerManner::Answers,
                            XFailedReply("not Wayland"));
    // The path without its final slash, so the cases also check that one is put between the folder
    // and the name.
    const std::string folder = runtime.Path().substr(0, runtime.Path().size() - 1);
    // A name that is a full path needs no folder, a plain name does. So "wayland-1" with an empty
    // folder can't be found even though the socket exists. "wayland-0" was never created, and an
    // empty name counts as no compositor at all.
    const struct {
        std::string Name;
        std::string Folder;
        bool Answers;
    } cases[] = {
        {"wayland-1", folder, true},  {runtime.Path() + "wayland-1", "", true},
        {"wayland-1", "", false},     {"wayland-2", folder, false},
        {"wayland-3", folder, false}, {"wayland-0", folder, false},
        {"wayland-4", folder, false}, {"wayland-5", folder, false},
        {"wayland-6", folder, false}, {"", folder, false},
    };
    for (const auto& c : cases) {
        const auto wait =
            c.Answers ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(300);
        // Where no answer is expected the wait is short, since the silent server would use up the
        // whole of it.
        EXPECT_EQ(WaylandAnswers(c.Name, c.Folder, wait), c.Answers)
            << c.Name << " in " << c.Folder;
    }
    // What it was asked: the registry and a sync, from the display object.
    const std::uint32_t asked[] = {1, 12u << 16 | 1, 2, 1, 12u << 16, 3};
    // Each message has three words: the object, the size and operation in one word, and the new
    // object's number. "12u << 16 | 1" means 12 bytes, operation 1. Wayland uses the machine's own
    // byte order, so the array's memory is the expected request, 24 bytes in all.
    const std::vector<std::string> received = compositor.Received();
    // Only the first two cases reach this socket. The third names it without a folder and must not
    // connect.
    ASSERT_EQ(received.size(), 2u);
    for (const std::string& request : received)
        EXPECT_EQ(request, std::string(reinterpret_cast<const char*>(asked), sizeof asked));
}

// Runs the real front end once for each mix of X and Wayland servers and checks everything the
// fake gnuplot recorded: the script, the options, the environment and the number of runs.
TEST(FrontEnd, FeedsTheTranslatedScriptToGnuplotOnceAndLeavesTheFile) {
    TTestHost host;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    // The front end looks for the data file in the real folder. Having it under this spelling
    // makes it resolve names just as DataDatOnly does in the expected text.
    host.WriteFile("tmp/Data.dat", "0 0 ");
    const std::string script = host.ReadFile("tmp/genere.plt");
    struct stat before {};
    stat(host.PathOf("tmp/genere.plt").c_str(), &before);
    // The servers are declared outside the loop because they must keep answering, or keep silent,
    // through all the cases.
    const TFakeXDisplay x;
    ASSERT_GE(x.Server->Fd(), 0);
    const TFakeXDisplay silent(TServerManner::Silent);
    ASSERT_GE(silent.Server->Fd(), 0);
    const TFakeXDisplay refusing(TServerManner::Answers, XFailedReply("No protocol specified\n"));
    ASSERT_GE(refusing.Server->Fd(), 0);
    TTempFolder runtime;
    const TFakeServer compositor(runtime.Path() + "wayland-0", TServerManner::Answers,
                                 WaylandGlobalEvent());
    const TFakeServer silentCompositor(runtime.Path() + "wayland-1", TServerManner::Silent);
    const std::string runtimeFolder = "XDG_RUNTIME_DIR=" + runtime.Path();
    const std::string nobody = DisplayWithoutServer();

    // An X server that answers opens all three terminals, with or without Wayland, and the
    // platform is then left alone. With Wayland alone only qt is left. A failure is reported only
    // when no screen remains: the refusal by X is not mentioned when Wayland can take the plot.
    const struct {
        const char* Name;
        std::vector<std::string> Environment;
        std::string Screen;   // the terminals it is given for "windows"
        std::string Platform; // QT_QPA_PLATFORM as gnuplot gets it
        std::string Err;      // the front end's own line
    } cases[] = {
        {"no display", {"DISPLAY", "WAYLAND_DISPLAY"}, "", "", ""},
        {"X", {"DISPLAY=" + x.Name(), "WAYLAND_DISPLAY"}, "qt wxt x11", "", ""},
        {"X and Wayland",
         {"DISPLAY=" + x.Name(), "WAYLAND_DISPLAY=wayland-0", runtimeFolder},
         "qt wxt x11",
         "",
         ""},
        // Only gnuplot's qt window goes to Wayland, and on Qt's Wayland
        // platform unless the user chose one.
        {"Wayland alone",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-0", runtimeFolder},
         "qt",
         "wayland",
         ""},
        {"Wayland, the user's platform",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-0", runtimeFolder, "QT_QPA_PLATFORM=xcb"},
         "qt",
         "xcb",
         ""},
        {"X unreachable, Wayland",
         {"DISPLAY=" + nobody, "WAYLAND_DISPLAY=wayland-0", runtimeFolder},
         "qt",
         "wayland",
         ""},
        {"X unreachable",
         {"DISPLAY=" + nobody, "WAYLAND_DISPLAY"},
         "",
         "",
         "wgnuplot: the screen named by DISPLAY ('" + nobody +
             "') cannot be reached; the pictures are written without the screen plot\n"},
        {"neither reachable",
         {"DISPLAY=" + nobody, "WAYLAND_DISPLAY=wayland-9", runtimeFolder},
         "",
         "",
         "wgnuplot: the screen named by DISPLAY ('" + nobody +
             "') and WAYLAND_DISPLAY ('wayland-9') cannot be reached; the pictures are written "
             "without the screen plot\n"},
        // A server that takes the connection and says nothing is no screen.
        {"X silent",
         {"DISPLAY=" + silent.Name(), "WAYLAND_DISPLAY"},
         "",
         "",
         "wgnuplot: the screen named by DISPLAY ('" + silent.Name() +
             "') cannot be reached; the pictures are written without the screen plot\n"},
        {"Wayland silent",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-1", runtimeFolder},
         "",
         "",
         "wgnuplot: the screen named by WAYLAND_DISPLAY ('wayland-1') cannot be reached; the "
         "pictures are written without the screen plot\n"},
        {"X refusing",
         {"DISPLAY=" + refusing.Name(), "WAYLAND_DISPLAY"},
         "",
         "",
         "wgnuplot: the X server of DISPLAY ('" + refusing.Name() +
             "') refused the connection: No protocol specified\n"
             "wgnuplot: the screen named by DISPLAY ('" +
             refusing.Name() +
             "') cannot be reached; the pictures are written without the screen plot\n"},
        {"X refusing, Wayland",
         {"DISPLAY=" + refusing.Name(), "WAYLAND_DISPLAY=wayland-0", runtimeFolder},
         "qt",
         "wayland",
         ""},
    };
    for (const auto& c : cases) {
        const TFed fed = RunOnFakeGnuplot(host, c.Environment);
        // The fake always ends with 3, so this shows that the status is passed on and not replaced
        // by the front end's own.
        EXPECT_EQ(fed.Exit, 3) << c.Name << ": gnuplot's own exit status";
        EXPECT_EQ(fed.Runs, "run\n") << c.Name << ": gnuplot runs once";
        // The expected input is made from the terminals listed in the case, so a wrong choice of
        // screen shows up as a different script.
        EXPECT_EQ(fed.Script, MarkedInput(TranslateCommands(script, {c.Screen, DataDatOnly})))
            << c.Name;
        // Without a screen there is no window to keep, and the option is left out.
        EXPECT_EQ(fed.Options, c.Screen.empty() ? "" : "-persist")
            << c.Name << ": the window stays after gnuplot ends";
        EXPECT_EQ(fed.Platform, c.Platform) << c.Name;
        EXPECT_EQ(fed.Err, c.Err) << c.Name;
        // Without a screen to reach, gnuplot is not told of one.
        if (c.Screen.empty()) {
            // The fake writes the two variables with a slash between them, so a lone "/" means
            // that both were empty or unset. Even an address the user had set is withheld once it
            // proved unreachable.
            EXPECT_EQ(fed.Screen, "/") << c.Name;
        }
        // Checked after each run, so that the case which changed the script can be told.
        EXPECT_EQ(host.ReadFile("tmp/genere.plt"), script);
    }
    struct stat after {};
    stat(host.PathOf("tmp/genere.plt").c_str(), &after);
    // The time of the last change is compared to the nanosecond, which also catches a script
    // rewritten with the very same bytes.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST(FrontEnd, ReadsTheDecimalCommaWhereTheLocaleHasOne) {
    TTempFolder locales;
    // The locales are compiled into a folder of the test's own, so the result doesn't depend on
    // those installed. Where one can't be made, the whole test is skipped and says why.
    for (const char* locale : {"fr_FR.UTF-8", "de_DE.UTF-8"})
        if (const std::string missing = CompileLocale(locales.Path(), locale); !missing.empty())
            GTEST_SKIP() << missing;
    TTestHost host;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    host.WriteFile("tmp/Data.dat", "0 0 ");
    const std::string script = host.ReadFile("tmp/genere.plt");
    // The cases follow the usual order of precedence: LC_ALL before LC_NUMERIC before LANG. So
    // LC_NUMERIC=C wins over a French LANG, and LC_ALL=C over a French LC_NUMERIC.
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
        // The bare names come first to clear what the machine, or the default in RunOnFakeGnuplot,
        // has set. The case's own values are added after them and so take effect.
        std::vector<std::string> environment{"LOCPATH=" + locales.Path(), "LC_ALL", "LC_NUMERIC",
                                             "LANG"};
        environment.insert(environment.end(), c.Environment.begin(), c.Environment.end());
        environment.push_back("DISPLAY");
        const TFed fed = RunOnFakeGnuplot(host, environment);
        // No screen terminal is named, so the only thing that can differ between the cases is the
        // line for the decimal sign.
        TTranslationContext context{"", DataDatOnly};
        context.RegionalDecimalSign = c.Comma;
        EXPECT_EQ(fed.Script, MarkedInput(TranslateCommands(script, context)))
            << c.Environment.back();
        // The added command must be the first one, since it has to take effect before gnuplot
        // reads any number of the data. Its mark is L0, its index in the list of commands.
        EXPECT_EQ(fed.Script.starts_with("print \"\\001L0\"\nset decimalsign locale\n"), c.Comma);
    }
    EXPECT_EQ(host.ReadFile("tmp/genere.plt"), script);
}

TEST(FrontEnd, MissingGnuplotOrScriptIsSaidOnStandardError) {
    TTestHost host;
    TTempFolder emptyBin;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    // PATH is a single empty folder, so the search must fail whatever is installed. 127 is the
    // status by which shells say that a command was not found.
    const auto noGnuplot = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"),
                                      {"PATH=" + emptyBin.Path()});
    EXPECT_EQ(noGnuplot.Exit, 127);
    EXPECT_EQ(noGnuplot.Err, "wgnuplot: Geninst found no gnuplot on PATH=" + emptyBin.Path() +
                                 ": install gnuplot 5 on PATH (Debian: apt-get install gnuplot-qt "
                                 "on a desktop, which also shows the plot on screen, or "
                                 "gnuplot-nox on a server, for the pictures alone)\n");

    const auto noScript = RunProgram({GENINST_FRONTEND, "missing.plt"}, host.PathOf("tmp"));
    EXPECT_EQ(noScript.Exit, 1);
    // Only this part of the message is fixed here. The rest is left free and is printed if the
    // check fails.
    EXPECT_NE(noScript.Err.find("cannot read the script missing.plt"), std::string::npos)
        << noScript.Err;

    // Without an argument nothing is run, and status 2 tells wrong usage from an unreadable
    // script, which gives 1.
    const auto usage = RunProgram({GENINST_FRONTEND}, host.PathOf("tmp"));
    EXPECT_EQ(usage.Exit, 2);
    EXPECT_NE(usage.Err.find("Usage: wgnuplot [--verbose] SCRIPT"), std::string::npos);
}

TEST(FrontEnd, GnuplotGetsTheScriptAndItsMessagesComeBackWhateverStandardInputIs) {
    TTestHost host;
    WritePlotScript(TPlotVariant::Instance, "t", host.PathOf("tmp/"));
    TTempFolder bin;
    const std::string gnuplot = bin.Path() + "gnuplot";
    // Unlike the fake above, this one also writes to standard error, so both directions are
    // tested: the script going in and a message coming back.
    std::ofstream(gnuplot) << "#!/bin/sh\n"
                              "/bin/cat > \"" +
                                  bin.Path() +
                                  "stdin\"\n"
                                  "echo 'a message' >&2\n"
                                  "exit 4\n";
    chmod(gnuplot.c_str(), 0755);
    // Started with no standard input at all, the front end's own files take
    // its place: the script must still reach gnuplot's input, and what gnuplot
    // says its standard error.
    for (const char* input : {"", "0<&-", "0</dev/null"}) {
        // Removes the record of the run before. Otherwise a run that never reached gnuplot's input
        // would pass on the older file.
        std::remove((bin.Path() + "stdin").c_str());
        // The argument after the command text becomes "$0" for the shell, so the program's path
        // needs no quoting of its own. With exec the front end takes the shell's place, keeps the
        // redirection and gives its own exit status. "0<&-" starts it with standard input closed.
        const auto run = RunProgram(
            {"/bin/sh", "-c", std::string("exec \"$0\" genere.plt ") + input, GENINST_FRONTEND},
            host.PathOf("tmp"), {"PATH=" + bin.Path(), "DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(run.Exit, 4) << input;
        // The message carries no script line, because the fake never echoes the marks by which a
        // line is found.
        EXPECT_EQ(run.Err, "a message\n") << input;
        EXPECT_NE(ReadBytes(bin.Path() + "stdin").find("set terminal png"), std::string::npos)
            << input;
    }
}

// Compares the pictures byte for byte across locales. A comma misread as the end of a number would
// move the points and change the pictures.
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
            // Makes the host write numbers as a program under that locale would, so the data file
            // and the locale given to the front end agree.
            host.Settings.DecimalSeparator = locale == "C" ? '.' : ',';
            // Most of these coordinates have fractions, so the solution's data holds decimal
            // signs. With whole numbers alone the test would prove nothing.
            host.WriteFile("Solution/Solution.txt", "0.5 0.25\r\n120.75 -80.5\r\n-33.3 250.9\r\n");
            if (instance)
                ShowInstance(host, 40, 6);
            else
                ShowSolution(host, 40, 6);
            const std::string data = host.ReadFile("tmp/Data.dat");
            // The data as written under the locale: its separator, and only it.
            const bool point = locale == "C";
            // The two checks go together: the other sign must not occur, and the expected one
            // must. The second fails if the data had no fractions at all.
            EXPECT_EQ(data.find(point ? ',' : '.'), std::string::npos) << data;
            EXPECT_NE(data.find(point ? '.' : ','), std::string::npos) << data;
            // LC_ALL decides over the other variables. The bare names before it take away what the
            // machine may have set, and without a display no window opens.
            const auto run = RunProgram({GENINST_FRONTEND, "genere.plt"}, host.PathOf("tmp"),
                                        {"DISPLAY", "WAYLAND_DISPLAY", "LC_NUMERIC", "LANG",
                                         "LOCPATH=" + locales.Path(), "LC_ALL=" + locale});
            EXPECT_EQ(run.Exit, 0) << locale << ": " << run.Err;
            // (LeakSanitizer may speak of glibc's locale path here.)
            EXPECT_EQ(run.Err.find("decimal_sign"), std::string::npos) << locale << ": " << run.Err;
            const std::string name = instance ? "tmp/courbe" : "tmp/Solution";
            for (const char* format : {".png", ".gif", ".emf"}) {
                const std::string bytes = host.ReadFile(name + format);
                // A picture that was opened but not drawn would be empty or tiny, and two such
                // files would compare as equal.
                EXPECT_GT(bytes.size(), 1000u) << locale << " " << name << format;
                // Keyed by locale and file, such as "C tmp/courbe.png", which is how the loops
                // below look the pictures up.
                pictures[locale + " " + name + format] = bytes;
            }
        }
    }
    for (const std::string& locale : comma)
        for (const char* name : {"tmp/courbe", "tmp/Solution"})
            for (const char* format : {".png", ".gif", ".emf"}) {
                const std::string picture = std::string(name) + format;
                // EXPECT_TRUE on the comparison and not EXPECT_EQ, which would print the binary
                // content of both pictures on a failure.
                EXPECT_TRUE(pictures[locale + " " + picture] == pictures["C " + picture])
                    << picture << " under " << locale << " differs from the one under C";
            }
}

TEST(GnuplotMessages, WarningsAndErrorsWithTheirScriptLineInformationOnlyWhenVerbose) {
    const std::vector<TTranslatedCommand> commands = {
        {0, "set decimalsign locale\n"},
        {14, "show title\r\n"},
        {15, "# a comment\r\n"},
        {19, "plot [-300:300] [-300:300]  \"Data.dat\"\r\n"},
        {23, "set terminal gif\nset border lc rgb \"#000000\"\n"},
    };
    // The comment gets no mark, since it can cause no message, but it still counts in the
    // numbering: L1 is followed by L3. A command of two lines has a single mark, so a message from
    // either line leads to the same place.
    EXPECT_EQ(MarkedInput(commands),
              "print \"\\001L0\"\nset decimalsign locale\n"
              "print \"\\001L1\"\nshow title\r\n"
              "# a comment\r\n"
              "print \"\\001L3\"\nplot [-300:300] [-300:300]  \"Data.dat\"\r\n"
              "print \"\\001L4\"\nset terminal gif\nset border lc rgb \"#000000\"\n");
    // As gnuplot writes it, reading its standard input.
    const std::string written =
        "before the first command\n"
        "\x01L0\n"
        "decimal_sign in locale is ,\n"
        "\x01L1\n"
        "\n\ttitle is \"t\", offset at (character 0, 0, 0)\n\n"
        "\x01L3\n"
        "         line 0: warning: Skipping data file with no valid points\n"
        "\n"
        "gnuplot> plot [-300:300] [-300:300]  \"Data.dat\"\n"
        "                                            ^\n"
        "         line 0: all points y value undefined!\n\n"
        "\x01L4\n"
        "Could not find/open font\n"
        "\x01L1\n"
        "         line 0: undefined value\n";
    EXPECT_EQ(ShownMessages(written, commands, "genere.plt", false),
              "before the first command\n"
              "genere.plt line 19: warning: Skipping data file with no valid points\n"
              "genere.plt line 19: all points y value undefined!\n"
              "genere.plt line 23: Could not find/open font\n"
              "genere.plt line 14: undefined value\n");
    // Verbose adds the information without a script line before it. The echoed command, the caret
    // under it and the blank lines are dropped all the same.
    EXPECT_EQ(ShownMessages(written, commands, "genere.plt", true),
              "before the first command\n"
              "decimal_sign in locale is ,\n"
              "\ttitle is \"t\", offset at (character 0, 0, 0)\n"
              "genere.plt line 19: warning: Skipping data file with no valid points\n"
              "genere.plt line 19: all points y value undefined!\n"
              "genere.plt line 23: Could not find/open font\n"
              "genere.plt line 14: undefined value\n");
    // No messages give no output, not even an empty line.
    EXPECT_EQ(ShownMessages("", commands, "genere.plt", true), "");
}

TEST(FrontEnd, GnuplotItselfChoosesTheFirstScreenTerminalItHas) {
    if (!std::filesystem::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is missing";
    TTempFolder folder;
    // The order of the list decides, not gnuplot's own: "svg dumb" gives svg and "dumb svg" gives
    // dumb. Unknown names are passed over, and if none is left the terminal is "unknown", so that
    // the script still runs.
    const struct {
        const char* Terminals;
        const char* Chosen;
    } cases[] = {
        {"no-such-one dumb svg", "terminal type is dumb"},
        {"svg dumb", "terminal type is svg"},
        {"no-such-one no-such-two", "terminal type is unknown"},
    };
    for (const auto& c : cases) {
        // The translated text is a chain of conditions that gnuplot evaluates itself, so a
        // comparison of strings can't show that it works. The stream is closed at the end of the
        // statement, before the shell opens the file.
        std::ofstream(folder.Path() + "script")
            << TranslateScript("set term windows\nshow terminal\n", {c.Terminals, nullptr});
        // Fed through standard input, as the front end does it. What "show terminal" says comes
        // out on standard error.
        const auto run =
            RunProgram({"/bin/sh", "-c", "/usr/bin/gnuplot < script"}, folder.Path(), {"DISPLAY"});
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_NE(run.Err.find(c.Chosen), std::string::npos) << c.Terminals << ": " << run.Err;
    }
}

// The marks are print commands between the others. This shows on the real gnuplot that they leave
// the terminal, the output file and the drawing as they are.
TEST(FrontEnd, TheMarksOfTheScriptLinesChangeNoPicture) {
    if (!std::filesystem::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is missing";
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", "0 0\r\n120.75 -80.5\r\n-33.3 250.9\r\n0 0\r\n");
    ShowSolution(host, 20, 10);
    const std::string script = host.ReadFile("tmp/genere.plt");
    const TTranslationContext context{"", DataDatOnly};
    std::map<std::string, std::string> pictures;
    // The same commands twice, first plain and then with the marks, so any difference between the
    // pictures comes from the marks alone.
    for (const std::string& input :
         {TranslateScript(script, context), MarkedInput(TranslateCommands(script, context))}) {
        host.WriteFile("tmp/input", input);
        const auto run = RunProgram({"/bin/sh", "-c", "/usr/bin/gnuplot < input"},
                                    host.PathOf("tmp"), {"DISPLAY"});
        EXPECT_EQ(run.Exit, 0) << run.Err;
        for (const char* format : {".png", ".gif", ".emf"}) {
            const std::string bytes = host.ReadFile(std::string("tmp/Solution") + format);
            EXPECT_GT(bytes.size(), 1000u) << format;
            // The first pass finds no entry and stores the picture as the reference, the second
            // compares its own with it.
            if (pictures.count(format) == 0)
                pictures[format] = bytes;
            else
                EXPECT_TRUE(pictures[format] == bytes) << format;
        }
    }
}
