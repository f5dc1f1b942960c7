// A suite of instances for an experiment: the instance files of a grid of
// parameters in DIR/instances/, the manifest, and the jobs that run the
// solvers on them with GNU parallel, xargs -P or a Slurm job array.
#pragma once

#include "experiments/manifest.h"
#include "platform/host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace geninst {

// One instance of the grid. A preset is its A and B.
struct TSuitePoint {
    int32_t A = 0;
    int32_t B = 0;
    int32_t Capacity = 0;
    std::optional<double> MaxDistance;
    std::optional<double> ServiceTime;
    std::optional<int32_t> Vehicles;
};

// "A<A>-B<B>-Q<Q>[-L<L>][-S<S>][-K<K>]": the name of its file without
// ".vrp", in the manifest and in DIR/solutions/.
std::string SuiteInstanceName(const TSuitePoint& point);

// A capacity for the instances of A and B, from a row "instance,capacity" of
// a capacities file, its instance named "A<A>-B<B>" or by its preset ("H1").
struct TSidesCapacity {
    int32_t A = 0;
    int32_t B = 0;
    int32_t Capacity = 0;
};
// The rows of such a file's text, after its header; raises a TFailure
// naming the line for one that is not a row.
std::vector<TSidesCapacity> ReadCapacitiesCsv(const std::string& text, const std::string& path);

// The bytes of the file at `path`; raises the I/O failure of reading it.
std::string WholeFileText(const std::string& path);

// Every distinct point of the grid, in the order of the lists given: each
// instance of A and B with its capacity, then each of the limits, service
// times and fleets. An empty list of those leaves the parameter out.
std::vector<TSuitePoint> SuiteGrid(const std::vector<TSidesCapacity>& instances,
                                   const std::vector<double>& maxDistances,
                                   const std::vector<double>& serviceTimes,
                                   const std::vector<int32_t>& vehicles);

// `text` as one word of a POSIX shell, whatever it holds.
std::string ShellQuoted(const std::string& text);

// A solver of the experiment: its name (letters, digits, '_' and '.') and
// the shell command, with {instance}, {solution}, {seed}, {name} and {time}
// where their values go.
struct TSolverCommand {
    std::string Name;
    std::string Template;
};

// Why a solver's name or command cannot be used; empty when they can.
std::string SolverProblem(const TSolverCommand& solver);

// The template with each placeholder's value put in as one quoted word.
struct TJobValues {
    std::string Instance, Solution, Seed, Name, Time;
};
std::string ExpandedCommand(const std::string& command, const TJobValues& values);

struct TSuiteRequest {
    std::string Folder; // absolute
    std::vector<TSuitePoint> Points;
    std::string Rounding;
    std::string Version;
    std::vector<TSolverCommand> Solvers;
    std::vector<int64_t> Seeds;
    int32_t TimeSeconds = 0;
    std::string CliPath; // the geninst-cli that the jobs run their solvers through
};

struct TSuiteOutcome {
    int Written = 0;                   // instance files written
    int Kept = 0;                      // listed and unchanged
    int Jobs = 0;                      // lines of jobs.txt
    std::vector<std::string> Problems; // a line each: a point left out, a file refused
};

// The grace between asking a solver to end and killing it.
inline constexpr int32_t GraceSeconds = 5;

// Writes the instance files that are not there yet, the manifest with every
// instance it listed before and the new ones, and with solvers the jobs and
// the Slurm scripts. A file the manifest lists is never written again; one
// whose digest differs from the manifest's is named in the problems, as is a
// grid point that the export refuses. Solutions are never touched.
TSuiteOutcome WriteSuite(THost& host, const TSuiteRequest& request);

// The job array script and the script that submits it, as WriteSuite writes
// them into `folder` for `jobs` lines.
std::string SlurmJobScript(const std::string& folder, int32_t timeSeconds);
std::string SlurmSubmitScript(const std::string& folder, int jobs, int32_t timeSeconds);

} // namespace geninst
