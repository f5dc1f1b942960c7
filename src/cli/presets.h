// presets: the five preset instances, one a line.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewPresetsCommand();

} // namespace geninst::cli
