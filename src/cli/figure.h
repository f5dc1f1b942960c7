// figure: the instance, or a CVRPLIB solution over it, as a figure for
// papers and slides (PDF, SVG, PNG), from a gnuplot script of our own.
#pragma once

#include "cli/command.h"

namespace geninst::cli {

std::unique_ptr<TCommand> NewFigureCommand();

} // namespace geninst::cli
