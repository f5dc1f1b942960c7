// suite: a set of instances for an experiment, with its manifest and the
// jobs that run solvers on them.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewSuiteCommand();

} // namespace geninst::cli
