// A solver of the group-run test: "exit N" says a line and ends with N;
// "spawn FILE" starts a copy of itself that sleeps, writes that copy's
// process number into FILE and sleeps too, until it is ended.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "exit") == 0) {
        std::printf("probe ran\n");
        std::fflush(stdout);
        return std::atoi(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "sleep") == 0) {
        Sleep(INFINITE);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "spawn") == 0) {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string line = std::string("\"") + self + "\" sleep";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &child))
            return 90;
        if (FILE* file = std::fopen(argv[2], "w")) {
            std::fprintf(file, "%lu", child.dwProcessId);
            std::fclose(file);
        }
        Sleep(INFINITE);
    }
    return 91;
}
