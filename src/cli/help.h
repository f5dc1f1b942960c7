// The help of geninst-cli and of each command, and the usage lines that
// wrong usage shows.
#pragma once

#include "cli/arguments.h"
#include "cli/command.h"

#include <string>

namespace geninst::cli {

// Every command with its line, the program's options, the folder and the
// exit statuses.
std::string ProgramHelp();

// The command's line, usage, positionals and options.
std::string CommandHelp(const TCommandEntry& command, TArguments arguments);

// "Usage: ...", with its line end: of `command`, made from its `arguments`,
// or of the program when it is null.
std::string UsageLine(const TCommandEntry* command, TArguments arguments);

} // namespace geninst::cli
