#include "cli/plotoutput.h"

#include "cli/command.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"

#include <cstdio>

namespace geninst::cli {

TPlotLock LockPlots(const THost& host) {
    const std::string folder = host.ProgramFolder();
    return TPlotLock(folder, [&] {
        std::fprintf(stderr,
                     "geninst-cli: waiting for another plot command in %s to end (it holds %s)\n",
                     folder.c_str(), TPlotLock::PathIn(folder).c_str());
    });
}

void DefineVerbose(CLI::App& command, bool& verbose) {
    command
        .add_flag("--verbose", verbose,
                  "show gnuplot's informational lines too (its warnings and errors always show)")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

CLI::Option* TOutputOption::Define(CLI::App& command, const std::string& help) {
    Option_ = command.add_option("--output", Prefix_, help)
                  ->type_name("PREFIX")
                  ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    return Option_;
}

std::string TOutputOption::Prefix() const {
    const std::size_t slash = Prefix_.find_last_of(PathSeparator == '/' ? "/" : "/\\");
    const std::string name = Prefix_.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name == "." || name == "..")
        throw TUsageError{"--output takes the pictures' path without extension, such as "
                          "figures/h1, not the folder '" +
                          Prefix_ + "'"};
    return ShownPath(AbsolutePath(Prefix_));
}

} // namespace geninst::cli
