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
