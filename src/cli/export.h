// export: the instance as a CVRP file in the VRPLIB layout, for solvers.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewExportCommand();

} // namespace geninst::cli
