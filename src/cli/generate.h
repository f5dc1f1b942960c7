// generate: the instance file of a preset, or of any A and B.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewGenerateCommand();

} // namespace geninst::cli
