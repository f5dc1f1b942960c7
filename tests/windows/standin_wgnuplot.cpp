// Stands in for gnuplot's Windows front end: writes its command line and
// its working folder, one a line in UTF-8, into "started.txt" in the
// working folder, then ends.
#include "platform/win_text.h"

#include <windows.h>

#include <cstdio>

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
    return MoveFileW(L"started.txt.part", L"started.txt") ? 0 : 1;
}
