// The plot script names the tmp folder in the ANSI code page, which gnuplot
// reads file names in: an accented folder as its code page bytes, a folder
// the code page lacks a character of by its short name. The tests run under
// the code page 1252 (wine under LANG=C.UTF-8), those of CodePage932 under
// the code page 932 (LANG=ja_JP.UTF-8).
#include "base/failures.h"
#include "platform/file.h"
#include "platform/systemhost.h"
#include "platform/text.h"
#include "plot/plotcommands.h"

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
using geninst::testing::WithForwardSlashes;
using platform::AnsiText;
using platform::FirstBeyondAnsi;
using platform::WideText;

namespace fs = std::filesystem;

namespace {

// A program folder `name` in `base`, with the folders the plot commands use.
class TNamedFolderHost : public TSystemHost {
public:
    TNamedFolderHost(const TTempFolder& base, const std::string& name)
        : TSystemHost(base.Path() + name + "\\") {
        fs::create_directory(Utf8Path(base.Path() + name));
        for (const char* sub : {"Data", "Solution", "tmp", "gnuplot", "gnuplot\\bin"})
            fs::create_directory(Utf8Path(ProgramFolder() + sub));
        fs::copy_file(fs::path(GENINST_STANDIN),
                      Utf8Path(ProgramFolder() + "gnuplot\\bin\\wgnuplot.exe"));
        std::ofstream(Utf8Path(ProgramFolder() + "Solution\\Solution.txt"), std::ios::binary)
            << "1 2\r\n";
    }
    void ShowMessage(const std::string&) override {}
};

// Line `number` (from 1) of `text`, whose lines end with CR LF.
std::string LineOf(const std::string& text, int number) {
    std::size_t begin = 0;
    for (int i = 1; i < number; ++i)
        begin = text.find("\r\n", begin) + 2;
    return text.substr(begin, text.find("\r\n", begin) - begin);
}

// The lines of the script that name the tmp folder, for the instance variant.
void ExpectScriptNames(const std::string& script, const std::string& folderText) {
    EXPECT_EQ(LineOf(script, 16), "plot \"" + folderText + "Data.dat\"");
    EXPECT_EQ(LineOf(script, 18), "set output \"" + folderText + "courbe.emf\"");
    EXPECT_EQ(LineOf(script, 21), "set output \"" + folderText + "courbe.png\"");
    EXPECT_EQ(LineOf(script, 27), "set output \"" + folderText + "courbe.gif\"");
    EXPECT_EQ(LineOf(script, 13), "# titre du sch\xE9ma");
}

std::wstring ShortName(const std::string& path) {
    wchar_t name[MAX_PATH];
    const DWORD length = GetShortPathNameW(WideText(path).c_str(), name, MAX_PATH);
    return {name, length};
}

} // namespace

TEST(CodePage, TheTestsRunUnderCodePage1252) {
    ASSERT_EQ(GetACP(), 1252u) << "wine gives the code page 1252 under LANG=C.UTF-8";
}

TEST(CodePage, AnsiTextTakesNoLookAlikes) {
    const struct {
        std::wstring Text;
        std::optional<std::string> Ansi;
        std::string FirstLacking;
    } cases[] = {
        {L"C:\\Users\\Jos\u00e9\\", "C:\\Users\\Jos\xE9\\", ""},
        {L"\u00c0 \u00ff \u20ac", "\xC0 \xFF \x80", ""}, // the euro sign is 0x80 in 1252
        {L"donn\u00e9es \u03a9", std::nullopt, "\xCE\xA9"},
        // Best fit would write "l" and "a" for these: another folder.
        {L"\u0142\u00f3d\u017a", std::nullopt, "\xC5\x82"},
        {L"\u0101", std::nullopt, "\xC4\x81"},
        // A character beyond the first plane is named whole.
        {L"x\U0001F600", std::nullopt, "\xF0\x9F\x98\x80"},
        {L"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiText(c.Text), c.Ansi) << platform::Utf8Text(c.Text);
        EXPECT_EQ(FirstBeyondAnsi(c.Text), c.FirstLacking) << platform::Utf8Text(c.Text);
    }
}

TEST(CodePage, AnAccentedFolderIsWrittenInTheCodePage) {
    TTempFolder base;
    TNamedFolderHost host(base, "Jos\xC3\xA9");
    ShowInstance(host, 20, 10);
    const std::string script =
        geninst::testing::ReadWholeFile(host.ProgramFolder() + "tmp\\genere.plt");
    const std::string folder = WithForwardSlashes(host.ProgramFolder()) + "tmp/";
    // The é of the folder is the byte 0xE9, as the one of line 13.
    const std::string ansi = folder.substr(0, folder.size() - 10) + "Jos\xE9/tmp/";
    ASSERT_EQ(ansi.find('\xC3'), std::string::npos);
    ExpectScriptNames(script, ansi);
    EXPECT_EQ(script.find("\xC3\xA9"), std::string::npos) << "no UTF-8 in the script";
}

TEST(CodePage, AFolderBeyondTheCodePageIsNamedByItsShortName) {
    TTempFolder base;
    TNamedFolderHost host(base, "donn\xC3\xA9"
                                "es \xCE\xA9");
    const std::wstring shortTmp = ShortName(host.ProgramFolder() + "tmp\\");
    ASSERT_FALSE(shortTmp.empty()) << "the system gives no short name";
    const std::optional<std::string> shortText = AnsiText(shortTmp);
    ASSERT_TRUE(shortText);
    ShowSolution(host, 20, 10);
    const std::string script =
        geninst::testing::ReadWholeFile(host.ProgramFolder() + "tmp\\genere.plt");
    const std::string named = WithForwardSlashes(*shortText);
    EXPECT_EQ(LineOf(script, 16), "plot \"" + named + "Data.dat\" with lines");
    EXPECT_EQ(LineOf(script, 27), "set output \"" + named + "Solution.gif\"");
    // The short name is the same folder.
    EXPECT_TRUE(fs::equivalent(Utf8Path(platform::Utf8Text(shortTmp) + "Data.dat"),
                               Utf8Path(host.ProgramFolder() + "tmp\\Data.dat")));
    // The command line writes the same script, and says where the pictures are
    // by the folder's own name.
    const auto result =
        RunProgram({GENINST_CLI, "--folder", host.ProgramFolder(), "instance", "H1"},
                   geninst::testing::RootFolder, {"GENINST_GNUPLOT=" GENINST_STANDIN_GNUPLOT});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    EXPECT_TRUE(result.Out.ends_with(host.ProgramFolder() + "tmp\\courbe.gif\n")) << result.Out;
    const std::string cliScript =
        geninst::testing::ReadWholeFile(host.ProgramFolder() + "tmp\\genere.plt");
    ExpectScriptNames(cliScript, named);
}

TEST(CodePage, AMissingFolderIsLeftToTheFileThatFailsInIt) {
    // Wine gives every folder a short name, so the failure for a folder
    // without one cannot be shown here; a folder that is not there has none,
    // and creating the plot data file in it says what is wrong.
    TTempFolder base;
    const std::string missing = base.Path() + "\xCE\xA9\\tmp\\";
    EXPECT_EQ(platform::ScriptPathText(missing), missing);
    TNamedFolderHost host(base, "\xCE\xA9");
    fs::remove(Utf8Path(host.ProgramFolder() + "tmp"));
    const auto failure = geninst::testing::IOFailureOf([&] { ShowInstance(host, 20, 10); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, io_code::PathNotFound);
}

TEST(CodePage932, TheTestsRunUnderCodePage932) {
    ASSERT_EQ(GetACP(), 932u) << "wine gives the code page 932 under LANG=ja_JP.UTF-8";
}

TEST(CodePage932, AFolderWhoseBytesInTheCodePageHoldABackquoteIsRefused) {
    // The second byte of the fullwidth A is that of a backquote, which gnuplot
    // would take for the start of a shell command.
    ASSERT_EQ(AnsiText(L"\uFF21"), "\x82\x60");
    TTempFolder base;
    TNamedFolderHost host(base, "\xEF\xBC\xA1touch MARK\xEF\xBC\xA1");
    for (bool solution : {false, true}) {
        try {
            if (solution)
                ShowSolution(host, 20, 10);
            else
                ShowInstance(host, 20, 10);
            ADD_FAILURE() << "accepted, solution " << solution;
        } catch (const TUnsafePathError& failure) {
            EXPECT_EQ(failure.Place.Path, WithForwardSlashes(host.ProgramFolder()) + "tmp/");
        }
        EXPECT_TRUE(fs::is_empty(Utf8Path(host.ProgramFolder() + "tmp"))) << solution;
    }
    // A name whose bytes hold no such byte is written in the code page.
    TNamedFolderHost japanese(base, "\xE6\x97\xA5\xE6\x9C\xAC");
    ShowInstance(japanese, 20, 10);
    const std::string folder = WithForwardSlashes(japanese.ProgramFolder()) + "tmp/";
    ExpectScriptNames(geninst::testing::ReadWholeFile(japanese.ProgramFolder() + "tmp\\genere.plt"),
                      folder.substr(0, folder.size() - 11) + "\x93\xFA\x96\x7B/tmp/");
}
