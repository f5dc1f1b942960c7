// init: lays out a program folder of the user's own.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewInitCommand();

} // namespace geninst::cli
