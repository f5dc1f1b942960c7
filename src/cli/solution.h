// solution: plots the user's solution, titled with an instance's A and B.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewSolutionCommand();

} // namespace geninst::cli
