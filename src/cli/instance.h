// instance: plots the points of an instance.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewInstanceCommand();

} // namespace geninst::cli
