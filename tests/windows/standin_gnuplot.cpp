// Stands in for the user's gnuplot behind the Windows front end: copies the
// script it was given (its one argument) to "given.plt" in its working
// folder and writes "gnuplot.txt" there: its own path, its command line and
// its working folder, one a line in UTF-8. Ends with the exit status 7, which
// the front end passes on.
#include "platform/text.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::wstring Own(DWORD (*get)(DWORD, wchar_t*)) {
    wchar_t text[32768];
    return {text, get(32768, text)};
}

DWORD ModulePath(DWORD size, wchar_t* text) {
    return GetModuleFileNameW(nullptr, text, size);
}

} // namespace

int main() {
    using geninst::platform::Utf8Text;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count == 2) CopyFileW(arguments[1], L"given.plt", FALSE);
    LocalFree(arguments);
    const std::string text = Utf8Text(Own(ModulePath)) + "\n" + Utf8Text(GetCommandLineW()) + "\n" +
                             Utf8Text(Own(GetCurrentDirectoryW)) + "\n";
    const HANDLE file = CreateFileW(L"gnuplot.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return 7;
}
