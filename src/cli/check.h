// check: a solver's solution recomputed against the instance.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewCheckCommand();

} // namespace geninst::cli
