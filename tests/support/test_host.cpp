/*
 * Gives tests a program folder on the real disk and clears it away afterwards. The host's folder
 * member makes the directory first, the constructor then adds the subfolders, and the file helpers
 * reach the disk through PathOf, which turns a relative name into a full native path. Reading or
 * writing a file that cannot be opened throws, so a broken setup does not pass for an empty file.
 */
#include "support/test_host.h"

#include "support/programs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace geninst::testing {

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // Tests may leave folders without write or search rights behind.
    for (auto& entry : fs::recursive_directory_iterator(Path_, ignored))
        if (entry.is_directory(ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    // A program that the test started may still be ending in it, and
    // Windows keeps a folder that a process works in.
    WaitUntil(
        [&] {
            // Success is judged by whether the folder is still there, not by what remove_all
            // reports.
            fs::remove_all(Path_, ignored);
            return !fs::exists(Path_, ignored);
        },
        std::chrono::seconds(10));
}

TTestHost::TTestHost(TFolderPlace place) : Folder_(place) {
    for (const char* folder : {"Data", "Solution", "tmp"})
        fs::create_directory(Utf8Path(PathOf(folder)));
}

std::string TTestHost::PathOf(std::string relative) const {
    std::replace(relative.begin(), relative.end(), '/', PathSeparator);
    return Folder_.Path() + relative;
}

void TTestHost::WriteFile(const std::string& relative, std::string_view bytes) const {
    std::ofstream out(Utf8Path(PathOf(relative)), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + relative);
}

std::string TTestHost::ReadFile(const std::string& relative) const {
    std::ifstream in(Utf8Path(PathOf(relative)), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + relative);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TTestHost::Exists(const std::string& relative) const {
    return fs::exists(Utf8Path(PathOf(relative)));
}

void TTestHost::RemoveFile(const std::string& relative) const {
    // A missing file is no error to fs::remove, which then returns false; other failures throw.
    fs::remove(Utf8Path(PathOf(relative)));
}

} // namespace geninst::testing
