// What the plot commands of geninst-cli share around their plot: the lock of
// the program folder, --verbose, and --output, which names the copies of the
// pictures.
#pragma once

#include "cli/arguments.h"
#include "cli/clihost.h"
#include "plot/plotfiles.h"

#include <string>

namespace geninst::cli {

// The plot lock of the host's program folder; a wait of more than a minute
// is said on the host's message stream.
TPlotLock LockPlots(const TCommandLineHost& host);

inline constexpr TArgument VerboseArgument{
    .Name = "--verbose",
    .ValueName = "",
    .Description = "show gnuplot's informational lines too (its warnings and errors always show)",
    .Kind = TArgumentKind::Flag};

// The prefix that --output gives, made absolute against the working folder;
// raises TUsageError for one that names a folder.
std::string OutputPrefix(const TGivenArguments& given);

} // namespace geninst::cli
