#include "cli/plotoutput.h"

#include "cli/command.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"

namespace geninst::cli {

TPlotLock LockPlots(const TCommandLineHost& host) {
    const std::string folder = host.ProgramFolder();
    return TPlotLock(folder, [&] {
        SayProblem(host.Err(), "waiting for another plot command in " + folder +
                                   " to end (it holds " + TPlotLock::PathIn(folder) + ")");
    });
}

std::string OutputPrefix(const TGivenArguments& given) {
    const std::string& prefix = given.Value("--output");
    const std::size_t slash = prefix.find_last_of(PathSeparator == '/' ? "/" : "/\\");
    const std::string name = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name == "." || name == "..")
        throw TUsageError{"--output takes the pictures' path without extension, such as "
                          "figures/h1, not the folder '" +
                          prefix + "'"};
    return ShownPath(AbsolutePath(prefix));
}

} // namespace geninst::cli
