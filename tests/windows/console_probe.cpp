// Sets the console's output code page to 850, runs the program it is given
// on the same console to its end, and writes the console's code page then,
// in decimal, into the file it is given: "850" when the program gave the
// console back as it found it.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 || !SetConsoleOutputCP(850)) return 77; // no console to share
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\" " + argv[2];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FILE* out = _wfopen(argv[3], L"w");
    if (!out) return 1;
    std::fprintf(out, "%u", GetConsoleOutputCP());
    std::fclose(out);
    return 0;
}
