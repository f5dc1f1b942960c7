// run: one job of a suite, a solver run in a group of its own with its time,
// exit status and output recorded beside its solution.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewRunCommand();

} // namespace geninst::cli
