// The commands of geninst-cli. A new command is a pair of files and a line here.
#include "cli/check.h"
#include "cli/command.h"
#include "cli/export.h"
#include "cli/figure.h"
#include "cli/generate.h"
#include "cli/instance.h"
#include "cli/presets.h"
#include "cli/shownpath.h"
#include "cli/solution.h"

namespace geninst::cli {

const std::vector<TCommandEntry>& Commands() {
    static const std::vector<TCommandEntry> commands = {
        {"generate", "write the instance file into " + ShownPath("DIR/Data/"), NewGenerateCommand},
        {"export",
         "write the instance as a CVRP file (VRPLIB layout) into " + ShownPath("DIR/Data/"),
         NewExportCommand},
        {"instance",
         "plot the instance's points (gnuplot, pictures in " + ShownPath("DIR/tmp/") + ")",
         NewInstanceCommand},
        {"solution",
         "plot " + ShownPath("DIR/Solution/Solution.txt") +
             ", titled with A and B (with --sol, written first from a CVRPLIB solution)",
         NewSolutionCommand},
        {"figure",
         "draw the instance, or a CVRPLIB solution over it, as a figure for papers (PDF, SVG, "
         "PNG)",
         NewFigureCommand},
        {"check", "check a CVRPLIB solution: routes, loads, distances, cost", NewCheckCommand},
        {"presets", "list the five presets", NewPresetsCommand},
    };
    return commands;
}

} // namespace geninst::cli
