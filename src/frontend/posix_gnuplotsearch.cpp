/*
 * Finds the first executable gnuplot in the folders of PATH, in their order, and reports the
 * searched list along with it.
 */
#include "frontend/gnuplotsearch.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace geninst::frontend {

namespace {

bool IsProgram(const std::string& path) {
    struct stat info {};
    // Folders can pass X_OK too, hence the test for a regular file.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

TGnuplotSearch FindGnuplot() {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    TGnuplotSearch search{{}, {"PATH=" + folders}};
    // With <=, a trailing colon still yields its empty last folder: "/bin:" tries /bin/gnuplot,
    // then ./gnuplot.
    for (std::size_t begin = 0; begin <= folders.size();) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(begin, end - begin);
        const std::string candidate = (folder.empty() ? "." : folder) + "/gnuplot";
        if (IsProgram(candidate)) {
            search.Found = candidate;
            break;
        }
        begin = end + 1;
    }
    return search;
}

} // namespace geninst::frontend
