// Stands in for gnuplot's Windows front end: writes the pictures that
// genere.plt names into the working folder, each holding its extension
// (".png") and the end of its format, then its command line and its working
// folder, one a line in UTF-8, into "started.txt" there, and ends. With a file "slow" beside it,
// it then takes a second more and writes "ended" in the working folder last;
// with a file "nopictures", it writes no picture. A GENINST_VERBOSE in its
// environment it writes into "verbose.txt" before "started.txt".
#include "platform/text.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Whether a file `name` lies beside the stand-in.
bool Marked(const wchar_t* name) {
    std::wstring self(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    self.resize(length);
    const std::wstring marker = self.substr(0, self.find_last_of(L'\\') + 1) + name;
    return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The smallest file that ends as the format of `extension` must, the
// extension first: a PNG's IEND chunk, a GIF's trailer, an EMF's EOF record.
std::string WholePicture(const std::string& extension) {
    using namespace std::string_literals;
    if (extension == ".png") return extension + "\0\0\0\0IEND\xAE\x42\x60\x82"s;
    if (extension == ".gif") return extension + ";";
    if (extension == ".emf") return extension + "\x0E\0\0\0\x14\0\0\0\0\0\0\0\x10\0\0\0\x14\0\0\0"s;
    return extension;
}

// As gnuplot would, but drawing nothing: the files of the script's "set
// output" lines, by their names alone (the working folder is theirs).
void WritePictures() {
    std::ifstream script("genere.plt", std::ios::binary);
    const std::string output = "set output \"";
    for (std::string line; std::getline(script, line);) {
        if (!line.starts_with(output)) continue;
        const std::size_t end = line.rfind('"');
        const std::size_t name = line.find_last_of('/', end) + 1;
        if (end <= output.size() || name == 0) continue;
        const std::string file = line.substr(name, end - name);
        std::ofstream(file, std::ios::binary) << WholePicture(file.substr(file.rfind('.')));
    }
}

} // namespace

int main() {
    if (!Marked(L"nopictures")) WritePictures();
    // What the front end is told of gnuplot's informational lines.
    if (wchar_t verbose[64]; GetEnvironmentVariableW(L"GENINST_VERBOSE", verbose, 64) > 0)
        std::ofstream("verbose.txt", std::ios::binary) << geninst::platform::Utf8Text(verbose);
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
    if (Marked(L"slow")) {
        Sleep(1000);
        // Closed before it shows, so that the test may remove it at once.
        if (FILE* ended = _wfopen(L"ended.part", L"wb")) {
            std::fclose(ended);
            MoveFileW(L"ended.part", L"ended");
        }
    }
    return written ? 0 : 1;
}
