// Stands in for gnuplot's Windows front end: writes its command line and
// its working folder, one a line in UTF-8, into "started.txt" in the
// working folder, then ends. With a file "slow" beside it, it then takes a
// second more and writes "ended" in the working folder last.
#include "platform/text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool Slow() {
    std::wstring self(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    self.resize(length);
    const std::wstring marker = self.substr(0, self.find_last_of(L'\\') + 1) + L"slow";
    return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int main() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, folder);
    const std::string text = geninst::platform::Utf8Text(GetCommandLineW()) + "\n" +
                             geninst::platform::Utf8Text(folder, length) + "\n";
    FILE* out = _wfopen(L"started.txt.part", L"wb");
    if (!out) return 1;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    // Whole or not at all, for the test that waits for it.
    const bool written = MoveFileW(L"started.txt.part", L"started.txt");
    if (Slow()) {
        Sleep(1000);
        // Closed before it shows, so that the test may remove it at once.
        if (FILE* ended = _wfopen(L"ended.part", L"wb")) {
            std::fclose(ended);
            MoveFileW(L"ended.part", L"ended");
        }
    }
    return written ? 0 : 1;
}
