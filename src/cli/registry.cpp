// The commands of geninst-cli. A new command is a pair of files, whose .cpp
// holds its arguments' table, and a line here.
#include "cli/check.h"
#include "cli/command.h"
#include "cli/export.h"
#include "cli/figure.h"
#include "cli/generate.h"
#include "cli/init.h"
#include "cli/instance.h"
#include "cli/presets.h"
#include "cli/report.h"
#include "cli/run.h"
#include "cli/solution.h"
#include "cli/suite.h"

namespace geninst::cli {

namespace {

// Each entry holds the word typed on the command line, the sentence that describes the command,
// and the function that makes it. A function is kept instead of an object, so listing the commands
// constructs none of them. The array lasts as long as the program, so a pointer to an entry, such
// as the one in TNamedCommand, stays valid.
const TCommandEntry Registry[] = {
    {"generate", "write the instance file into DIR/Data/", NewGenerateCommand},
    {"export", "write the instance as a CVRP file (VRPLIB layout) into DIR/Data/",
     NewExportCommand},
    {"instance", "plot the instance's points (gnuplot, pictures in DIR/tmp/)", NewInstanceCommand},
    {"solution",
     "plot DIR/Solution/Solution.txt, titled with A and B (with --sol, written first from a "
     "solver's solution)",
     NewSolutionCommand},
    {"figure",
     "draw the instance, or a solver's solution over it, as a figure for papers (PDF, SVG, PNG)",
     NewFigureCommand},
    {"check",
     "check a solver's solution (CVRPLIB routes or a TSPLIB tour): routes, loads, distances, "
     "cost",
     NewCheckCommand},
    {"report",
     "check every run of the suite DIR against its instance and write the results table "
     "(DIR/results.csv, DIR/summary.csv, .md, .tex)",
     NewReportCommand},
    {"presets", "list the five presets", NewPresetsCommand},
    {"init", "lay out the program folder DIR for --folder, with the samples", NewInitCommand},
    {"suite",
     "write a suite of instances into DIR/instances/ with its manifest, and the jobs that run "
     "solvers on them (GNU parallel, xargs -P, Slurm)",
     NewSuiteCommand},
    {"run", "run one job of a suite: the solver's time, exit status and output recorded",
     NewRunCommand},
};

} // namespace

// The array turns into a span that carries its length, so a line added above needs no count
// changed here. Nothing is copied: callers read the entries in place.
std::span<const TCommandEntry> Commands() {
    return Registry;
}

} // namespace geninst::cli
