// What the plot commands of geninst-cli share around their plot: the lock of
// the program folder, --verbose, and --output, which names the copies of the
// pictures.
#pragma once

#include "cli/arguments.h"
#include "cli/clihost.h"
#include "plot/plotfiles.h"

#include <memory>
#include <string>

namespace geninst::cli {

// The plot lock of the host's program folder; a wait of more than a minute
// is said on the host's message stream. Null when something other than a
// lock file has its name, or the lock file cannot be opened: that is said,
// and the command is to end with Failed. A lock file that cannot be made in
// a folder the user may not write to is said too, and the command goes on
// without it.
std::unique_ptr<TPlotLock> LockPlots(const TCommandLineHost& host);

inline constexpr TArgument VerboseArgument{
    .Name = "--verbose",
    .ValueName = "",
    .Description = "show gnuplot's informational lines too (its warnings and errors always show)",
    .Kind = TArgumentKind::Flag};

// The prefix that `output` gives, made absolute against the working folder;
// raises TUsageError for one that names a folder.
std::string OutputPrefixOf(const std::string& prefix);
inline std::string OutputPrefix(const TGivenArguments& given, const TArgument& output) {
    return OutputPrefixOf(given.Value(output));
}

} // namespace geninst::cli
