#include "cli/output.h"

#include "cli/shownpath.h"
#include "platform/commandline.h"

#include <cstdio>

namespace geninst::cli {

void SayProblem(const std::string& text) {
    std::fprintf(stderr, "geninst-cli: %s\n", text.c_str());
}

std::string PrintedPath(const std::string& path) {
    return path.empty() ? path : ShownPath(AbsolutePath(path));
}

void PrintPath(const std::string& path) {
    std::printf("%s\n", PrintedPath(path).c_str());
}

} // namespace geninst::cli
