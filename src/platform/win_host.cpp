/*
 * Ties the program to Windows: it finds the executable's folder, reads the user's number and date
 * settings, tells the local time and starts other programs. TSystemHost takes the regional
 * settings once, when it is made, but reads the clock at each call. A start that nobody waits for
 * runs from StartProgram through StartDetached to StartDetachedFrom and the shell, while
 * RunAndWait creates the process itself and blocks until it ends.
 */
#include "platform/win_host.h"

#include "platform/file.h"
#include "platform/win_text.h"

#include <windows.h>

#include <shellapi.h>

namespace geninst {

using platform::Utf8Text;
using platform::WideText;

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return ".\\";
        // A path that was cut short returns the full buffer size, so only a smaller length means
        // that the whole path is there.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: try again with room
    }
    // The last separator stays: "C:\Tools\app.exe" gives "C:\Tools\", to which a file name can be
    // added directly.
    return Utf8Text(path.substr(0, path.find_last_of(L"\\/") + 1));
}

namespace {

// One locale value, or the empty text when the system gives none.
std::string LocaleValue(LCTYPE type) {
    wchar_t value[128];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 128);
    // The length counts the closing zero: 0 is a failure, 1 an empty value, and ".\0" with length
    // 2 gives one character.
    return length > 1 ? Utf8Text(value, static_cast<std::size_t>(length - 1)) : std::string();
}

bool IsOneAsciiByte(const std::string& text) {
    // Accepts codes 33 to 126. A no-break space, for one, takes two bytes in UTF-8 and is refused
    // by the size test.
    return text.size() == 1 && text[0] > ' ' && text[0] < 127;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string TranslateShortDate(const std::string& picture, char separator) {
    std::string pattern;
    // Each branch moves `i` past what it has read, so the loop header has no step of its own.
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // This must come before the branch for quoted text, which would read the pair as an empty
        // quotation and drop it.
        if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
            pattern += "\"'\""; // two apostrophes stand for one
            i += 2;
            continue;
        }
        if (c == '\'') { // quoted text, in which two apostrophes stand for one
            std::string text;
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    text += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    text += picture[++i];
                } else {
                    ++i;
                    break;
                }
            }
            // A quoted separator counts as the separator: "d'.'M'.'yy" with '.' gives "d/m/yy".
            // Other quoted text, such as 'de', goes into double quotes. A quotation left open runs
            // to the end of the picture.
            if (text.size() == 1 && text[0] == separator) {
                pattern += '/';
            } else if (!text.empty()) {
                pattern += '"';
                pattern += text;
                pattern += '"';
            }
            continue;
        }
        // The length of a run of one character picks the form of the day, month or year, so the
        // run is measured before it is translated.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == 'd') {
            if (run <= 2) pattern.append(run, 'd'); // day names are left out
        } else if (c == 'M') {
            // "M" gives "m"; "MM", "MMM" and "MMMM" all give "mm".
            pattern.append(run == 1 ? 1 : 2, 'm'); // month names as their number
        } else if (c == 'y') {
            pattern += run <= 2 ? "yy" : "yyyy";
        } else if (c == 'g') {
            // eras are left out
        } else {
            for (std::size_t k = 0; k < run; ++k) {
                if (c == separator) {
                    pattern += '/';
                } else if (IsLetter(c) || c == '/' || c == '"') {
                    pattern += '\'';
                    pattern += c;
                    pattern += '\'';
                } else {
                    pattern += c;
                }
            }
        }
        i += run;
    }
    return pattern;
}

TRegionalSettings ReadRegionalSettings() {
    TRegionalSettings settings;
    const std::string decimal = LocaleValue(LOCALE_SDECIMAL);
    if (IsOneAsciiByte(decimal)) settings.DecimalSeparator = decimal[0];
    const std::string separator = LocaleValue(LOCALE_SDATE);
    if (IsOneAsciiByte(separator)) settings.DateSeparator = separator[0];
    const std::string picture = LocaleValue(LOCALE_SSHORTDATE);
    // The separator has to be settled before this call. If the locale's own was refused above, the
    // picture is translated with the fallback.
    const std::string pattern = TranslateShortDate(picture, settings.DateSeparator);
    if (!pattern.empty()) settings.ShortDatePattern = pattern;
    return settings;
}

bool StartDetachedFrom(void* parentWindow, const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, std::string* failure) {
    // As the shell is asked everywhere: its result tells only whether the
    // program could be started; nothing waits for it. The reason of a
    // failure goes to the caller, who says it once, rather than to a box of
    // the shell's.
    const std::wstring file = WideText(program);
    // The shell takes no longer path to a program; said as it is rather than
    // as a missing file.
    if (file.size() > platform::MaxPathLength) {
        if (failure) *failure = "its path is " + std::to_string(file.size()) + " characters long";
        return false;
    }
    const std::wstring parameters = WideText(parameter);
    const std::wstring folder = WideText(workingFolder);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    // The first flag keeps the shell from showing an error box; the second makes the call finish
    // its work before it returns, so the calling thread may end right after.
    start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.hwnd = static_cast<HWND>(parentWindow);
    start.lpVerb = L"open";
    start.lpFile = file.c_str();
    start.lpParameters = parameters.c_str();
    start.lpDirectory = folder.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&start)) return true;
    if (failure) *failure = platform::SystemErrorText(GetLastError());
    return false;
}

bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder, std::string* failure) {
    return StartDetachedFrom(nullptr, program, parameter, workingFolder, failure);
}

TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder) {
    TProgramRun run;
    const std::wstring file = WideText(program);
    const std::wstring folder = WideText(workingFolder);
    // CreateProcessW may write into the command line, so this text is not const. The program's
    // path comes first because programs expect their own name as the first argument.
    std::wstring commandLine =
        platform::QuotedArgument(file) + L" " + platform::QuotedArgument(WideText(parameter));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // With the file given apart from the command line, Windows does not search PATH for it.
    if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        run.Failure = platform::SystemErrorText(GetLastError());
        return run;
    }
    // The thread's handle is not needed, but the process handle must stay open until the exit code
    // has been read.
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    run.Started = true;
    // Codes above the range of int turn negative: 0xC0000005, an access violation, becomes
    // -1073741819.
    run.ExitStatus = static_cast<int>(status);
    return run;
}

TSystemHost::TSystemHost(std::string programFolder)
    : ProgramFolder_(std::move(programFolder)), Settings_(ReadRegionalSettings()) {}

TLocalDateTime TSystemHost::Now() const {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    // The values go in by position, so their order must match the fields of TLocalDateTime; months
    // count from 1.
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

bool TSystemHost::StartProgram(const std::string& program, const std::string& parameter,
                               const std::string& workingFolder) {
    // No place for a reason is passed, so the caller learns only whether the start worked.
    return StartDetached(program, parameter, workingFolder);
}

} // namespace geninst
