#include "cli/output.h"

#include "cli/shownpath.h"
#include "platform/commandline.h"

namespace geninst::cli {

void SayProblem(std::ostream& err, const std::string& text) {
    err << "geninst-cli: " << text << '\n';
}

std::string PrintedPath(const std::string& path) {
    return path.empty() ? path : ShownPath(AbsolutePath(path));
}

void PrintPath(std::ostream& out, const std::string& path) {
    out << PrintedPath(path) << '\n';
}

} // namespace geninst::cli
