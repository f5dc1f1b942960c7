// report: every run of a suite checked, and the results table of a paper.
#pragma once

#include "cli/command.h"

#include <memory>

namespace geninst::cli {

std::unique_ptr<TCommand> NewReportCommand();

} // namespace geninst::cli
