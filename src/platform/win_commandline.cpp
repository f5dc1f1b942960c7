#include "platform/commandline.h"

#include "platform/file.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace geninst {

namespace {

// The console's own code page, given back when the program ends: the
// console belongs to the user's shell, which goes on with it.
UINT ConsoleCodePage = 0;

void RestoreConsoleCodePage() {
    if (ConsoleCodePage != 0) SetConsoleOutputCP(ConsoleCodePage);
}

BOOL WINAPI RestoreOnInterrupt(DWORD) {
    RestoreConsoleCodePage();
    return FALSE; // and end as the system ends a program on Ctrl+C
}

// A standard stream. A console takes the text in UTF-16, which it shows
// whatever its code page; a file or a pipe takes the UTF-8 bytes as they
// are, straight to the stream's handle, whose failure tells its cause.
struct TStandardStream {
    DWORD Which;
    std::string Pending; // the start of a character that the last write cut off
};

TStandardStream StandardOutput{STD_OUTPUT_HANDLE, {}};
TStandardStream StandardError{STD_ERROR_HANDLE, {}};

TStreamWrite Write(TStandardStream& stream, std::string_view bytes) {
    const HANDLE handle = GetStdHandle(stream.Which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return TStreamWrite::Written; // none
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) {
        switch (platform::WriteFile(handle, bytes.data(), bytes.size())) {
        case 0:
        case ERROR_INVALID_HANDLE: // closed: nothing taken
            return TStreamWrite::Written;
        case ERROR_NO_DATA: // a pipe that its reader has closed
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED: // so wine says it of a POSIX pipe
            return TStreamWrite::ReaderGone;
        default:
            return TStreamWrite::Failed;
        }
    }
    const std::wstring text = platform::WideTextOfPiece(stream.Pending, bytes);
    for (std::size_t done = 0; done < text.size();) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 16384));
        if (!WriteConsoleW(handle, text.data() + done, piece, &written, nullptr) || written == 0)
            return TStreamWrite::Failed; // a console that takes nothing more
        done += written;
    }
    return TStreamWrite::Written;
}

} // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
    // The console reads bytes written into it as UTF-8 while the program
    // runs; its own text reaches a console in UTF-16 (Write), and files and
    // pipes get the same bytes as on other systems.
    if (const UINT own = GetConsoleOutputCP(); own != 0 && own != CP_UTF8) {
        ConsoleCodePage = own;
        std::atexit(RestoreConsoleCodePage);
        SetConsoleCtrlHandler(RestoreOnInterrupt, TRUE);
        SetConsoleOutputCP(CP_UTF8);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // argv holds the arguments in the ANSI code page; the wide command line
    // holds every character.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(platform::Utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}

TStreamWrite WriteStandardOutput(std::string_view bytes) {
    return Write(StandardOutput, bytes);
}

TStreamWrite WriteStandardError(std::string_view bytes) {
    return Write(StandardError, bytes);
}

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::string AbsolutePath(const std::string& path) {
    const std::wstring wide = platform::WideText(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return platform::Utf8Text(full);
}

} // namespace geninst
