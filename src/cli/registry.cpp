// The commands of geninst-cli. A new command is a pair of files and a line here.
#include "cli/check.h"
#include "cli/command.h"
#include "cli/export.h"
#include "cli/figure.h"
#include "cli/generate.h"
#include "cli/init.h"
#include "cli/instance.h"
#include "cli/presets.h"
#include "cli/solution.h"

namespace geninst::cli {

namespace {

const TCommandEntry Registry[] = {
    {"generate", "write the instance file into DIR/Data/", NewGenerateCommand,
     "PRESET | --a A --b B [--preset N]"},
    {"export", "write the instance as a CVRP file (VRPLIB layout) into DIR/Data/", NewExportCommand,
     "PRESET | --a A --b B [--preset N] --capacity Q [--vehicles K] [--output FILE]"},
    {"instance", "plot the instance's points (gnuplot, pictures in DIR/tmp/)", NewInstanceCommand,
     "[--no-wait | --output PREFIX] [--verbose] PRESET | --a A --b B"},
    {"solution",
     "plot DIR/Solution/Solution.txt, titled with A and B (with --sol, written first from a "
     "solver's solution)",
     NewSolutionCommand,
     "[--no-wait | --output PREFIX] [--verbose] PRESET | --a A --b B [--sol FILE]"},
    {"figure",
     "draw the instance, or a solver's solution over it, as a figure for papers (PDF, SVG, PNG)",
     NewFigureCommand,
     "PRESET | --a A --b B [--sol FILE] [--rounding nint|round|exact|none] "
     "[--format pdf,svg,png] [--size W,H] [--print-size W,H] [--output PREFIX] [--title TEXT] "
     "[--subtitle TEXT | --no-subtitle]"},
    {"check",
     "check a solver's solution (CVRPLIB routes or a TSPLIB tour): routes, loads, distances, "
     "cost",
     NewCheckCommand,
     "PRESET | --a A --b B --sol FILE --capacity Q [--vehicles K] "
     "[--rounding nint|round|exact|none] [--json]"},
    {"presets", "list the five presets", NewPresetsCommand, ""},
    {"init", "lay out the program folder DIR for --folder, with the samples", NewInitCommand,
     "DIR"},
};

} // namespace

std::span<const TCommandEntry> Commands() {
    return Registry;
}

} // namespace geninst::cli
