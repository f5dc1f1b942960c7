// wgnuplot.exe: the gnuplot front end of the Windows program folder, which
// the plot commands start with the script name as its only argument and the
// tmp folder as working folder. It runs the script on the user's gnuplot 5,
// translated as on other systems where gnuplot 5 refuses what the script asks
// for (the GIF colours); the screen terminal and the closing pause stay, so
// that the plot shows until the user presses OK. The file on disk is never
// changed.
//
// Exit status: gnuplot's own, 1 when the script cannot be read, 2 wrong
// usage, 127 when no gnuplot can be found or started.

#include "frontend/scripttranslation.h"
#include "platform/gnuplotsearch.h"
#include "platform/programstart.h"
#include "platform/regional.h"
#include "platform/text.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace geninst::frontend {
namespace {

using platform::SystemErrorText;
using platform::Utf8Text;
using platform::WideText;

constexpr int GnuplotMissing = 127;

// Says `text` in a message box, since nobody reads the output of a program
// that the window starts; and on standard error too when a program that
// waits for the front end gave it one.
void Tell(const std::string& text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN) {
        const std::string line = "wgnuplot: " + text + "\n";
        DWORD written = 0;
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    MessageBoxW(nullptr, WideText(text).c_str(), L"Geninst",
                MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

std::optional<std::string> ReadScript(const std::wstring& name) {
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    bool read = true;
    while ((read = ::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    if (!read) return std::nullopt;
    return bytes;
}

// The translated script, in a file of its own in the working folder: a
// plain ASCII name, whatever the code page, and one that a second plot
// started meanwhile does not replace. Empty when it cannot be written.
std::wstring WriteTranslated(const std::string& translated) {
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(L".", L"gnp", 0, name) == 0) return {};
    const HANDLE file = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD written = 0;
    const bool done = file != INVALID_HANDLE_VALUE &&
                      ::WriteFile(file, translated.data(), static_cast<DWORD>(translated.size()),
                                  &written, nullptr) &&
                      written == translated.size();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!done) {
        DeleteFileW(name);
        return {};
    }
    const std::wstring path = name;
    return path.substr(path.find_last_of(L"\\/") + 1);
}

int Run(const std::vector<std::wstring>& arguments) {
    if (arguments.size() != 1) {
        Tell("Usage: wgnuplot SCRIPT\nRuns a plot script of Geninst on the installed gnuplot.");
        return 2;
    }
    const std::optional<std::string> script = ReadScript(arguments[0]);
    if (!script) {
        Tell("cannot read the script " + Utf8Text(arguments[0]) + ": " +
             SystemErrorText(GetLastError()));
        return 1;
    }
    const TGnuplotSearch search = FindGnuplot();
    if (search.Found.empty()) {
        Tell(NoGnuplotText(search));
        return GnuplotMissing;
    }
    TTranslationContext context;
    context.ScreenTerminal = "windows";
    context.KeepPause = true;
    // The plot commands wrote the data with the user's decimal separator,
    // which gnuplot takes from the same settings.
    context.RegionalDecimalSign = ReadRegionalSettings().DecimalSeparator != '.';
    const std::wstring translated = WriteTranslated(TranslateScript(*script, context));
    if (translated.empty()) {
        Tell("cannot write the translated script into the tmp folder: " +
             SystemErrorText(GetLastError()));
        return 1;
    }
    // gnuplot runs in the working folder, where the script's files are.
    const TProgramRun run = RunAndWait(search.Found, Utf8Text(translated), ".");
    DeleteFileW(translated.c_str());
    if (!run.Started) {
        Tell(search.Found + " could not be started: " + run.Failure);
        return GnuplotMissing;
    }
    return run.ExitStatus;
}

} // namespace
} // namespace geninst::frontend

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(wide[i]);
    LocalFree(wide);
    return geninst::frontend::Run(arguments);
}
