/*
 * Runs a solver under an optional time limit, with its output going to a log, then writes a record
 * of key=value lines and passes the solver's status on as its own. The order matters: folders,
 * log, solver, log put in place, record put in place, so a new record under its final name means
 * that the log beside it is finished. Both names come from the solution's path through RecordBase.
 * A solver that cannot be started still gets a record.
 */
#include "cli/run.h"

#include "cli/integerargument.h"
#include "cli/output.h"
#include "platform/file.h"
#include "platform/grouprun.h"
#include "textfiles/pendingfile.h"

#include <cstdio>

namespace geninst::cli {

namespace {

constexpr TArgument Name{.Name = "--name",
                         .ValueName = "NAME",
                         .Description = "the solver's name, recorded",
                         .Required = true};
constexpr TArgument Seed{.Name = "--seed",
                         .ValueName = "S",
                         .Description = "the run's seed, recorded",
                         .Required = true};
constexpr TArgument Instance{.Name = "--instance",
                             .ValueName = "FILE",
                             .Description = "the instance solved, recorded",
                             .Required = true};
constexpr TArgument Solution{
    .Name = "--solution",
    .ValueName = "FILE",
    .Description = "where the solver writes its solution: the record goes beside it, "
                   "FILE without .sol and .run, the solver's output the same with .log",
    .Required = true};
constexpr TArgument Timeout{.Name = "--timeout",
                            .ValueName = "SECONDS",
                            .Description = "end the solver and all it started after SECONDS "
                                           "(asked first, killed 5 seconds later)"};
constexpr TArgument Command{.Name = "COMMAND",
                            .ValueName = "",
                            .Description = "the solver and its arguments, after --",
                            .Kind = TArgumentKind::Positional,
                            .Required = true,
                            .Repeatable = true};

constexpr TArgument RunArguments[] = {Name, Seed, Instance, Solution, Timeout, Command};

constexpr double Grace = 5;

// The solution's path without ".sol", to which the record's endings go.
std::string RecordBase(const std::string& solution) {
    // "solutions/a.sol" gives "solutions/a", hence a.log and a.run; a path without that exact
    // lower-case ending is kept whole.
    return solution.ends_with(".sol") ? solution.substr(0, solution.size() - 4) : solution;
}

// Fixed notation with three decimals, so 1.5 is recorded as 1.500; snprintf never writes past the
// buffer.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

class TRunCommand : public TCommand {
public:
    TArguments Arguments() const override { return RunArguments; }
    bool WorksInProgramFolder() const override { return false; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const std::string& solution = given.Value(Solution);
        if (solution.empty()) throw TUsageError{"--solution is empty"};
        TGroupRunLimits limits;
        limits.GraceSeconds = Grace;
        // Without the option, TimeoutSeconds keeps the value that TGroupRunLimits starts with, and
        // the record has no timeout_seconds line.
        if (given.Given(Timeout))
            limits.TimeoutSeconds = IntegerValue(given, Timeout, 1, 100000000);
        const std::string base = RecordBase(solution);
        // The log and the record lie beside the solution, so this one call makes the folder for
        // all three, before the solver needs it.
        MakeFoldersFor(solution);

        // The output goes into the log beside it, put in its place once the
        // solver has ended.
        TPendingFile log(base + ".log");
        // The log's text comes from the solver through the handle opened on log.Path() below, not
        // through this object's own file.
        log.LeaveToAnotherWriter();
        platform::TFileHandle handle = platform::NoFile;
        // The failure names the final .log path, which the user can recognize, and not the pending
        // one.
        if (const int32_t code = platform::CreateFileForWriting(log.Path(), handle); code != 0)
            throw TIOError(code, TFailurePlace{base + ".log", 0, {}});
        platform::TOwnedFile output(handle);
        const TGroupRun run = RunInGroup(given.Values(Command), output.Handle(), limits);
        // Closed and checked before the log is put in place, since a write error may show only at
        // the close; the exception then leaves both the log and the record out of their places.
        if (const int32_t code = output.Close(); code != 0)
            throw TIOError(code, TFailurePlace{base + ".log", 0, {}});
        log.PutInPlace();

        TPendingFile record(base + ".run");
        TTextFile& file = record.File();
        const auto line = [&file](const std::string& key, const std::string& value) {
            file.WriteText(key + "=" + value + "\n");
        };
        line("name", given.Value(Name));
        line("seed", given.Value(Seed));
        line("instance", given.Value(Instance));
        line("solution", solution);
        // This line, "signal" and "failure" are written only when they apply, so a reader of the
        // record must allow for their absence.
        if (given.Given(Timeout)) line("timeout_seconds", given.Value(Timeout));
        line("wall_seconds", Seconds(run.WallSeconds));
        // 127 is what a shell returns for a command it cannot find; here it stands for any failure
        // to start.
        const int status = run.Started ? run.ExitStatus : 127;
        line("exit_status", std::to_string(status));
        line("timed_out", run.TimedOut ? "1" : "0");
        // The signal gets a line of its own beside exit_status, while the command itself returns
        // 128 plus its number: signal 15 gives 143.
        if (run.Signal != 0) line("signal", std::to_string(run.Signal));
        if (!run.Started) line("failure", run.Failure);
        record.PutInPlace();

        // Said once the record is in place. COMMAND is a required argument, so there is a first
        // word to name.
        if (!run.Started)
            SayProblem(host.Err(),
                       "cannot start " + given.Values(Command).front() + ": " + run.Failure);
        // Asked to end, it ends as the signal would have ended it.
        return run.Signal != 0 ? 128 + run.Signal : status;
    }
};

} // namespace

std::unique_ptr<TCommand> NewRunCommand() {
    return std::make_unique<TRunCommand>();
}

} // namespace geninst::cli
