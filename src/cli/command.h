// The commands of geninst-cli: each declares its arguments in a table and
// runs on what the command line gave them.
#pragma once

#include "base/failures.h"
#include "cli/arguments.h"
#include "cli/clihost.h"

#include <memory>
#include <span>
#include <string>

namespace geninst::cli {

// Exit statuses. check tells a solution that is not valid (Failed) from one
// it could not check (NotChecked): a file that does not read, or a report
// that could not be written.
enum TExit { Done = 0, Failed = 1, WrongUsage = 2, NotChecked = 3 };

// Wrong usage that shows only once the arguments are read: a value the
// parser took but the command cannot use. Leads to exit status 2.
struct TUsageError {
    std::string Text;
};

class TCommand {
public:
    virtual ~TCommand() = default;
    // The command's options and positionals, in the order its help lists them.
    virtual TArguments Arguments() const = 0;
    // Runs the command on the arguments given; returns the exit status.
    // Failures of the system are raised, wrong usage as TUsageError.
    virtual int Run(TCommandLineHost& host, const TGivenArguments& given) = 0;
    // false: the command runs with the folder of geninst-cli (or --folder)
    // as its host's program folder, and no per-user folder is chosen or
    // made for it.
    virtual bool WorksInProgramFolder() const { return true; }
    // After a failure of the system, said on `output.Err` with `hint` (what
    // to change, or empty): what the command adds, and its exit status.
    virtual int OnFailure(const TFailure& /*failure*/, const std::string& /*hint*/,
                          const TGivenArguments& /*given*/, TOutput /*output*/) {
        return Failed;
    }
    // After wrong usage of this command, said on `output.Err` with its usage
    // line: what the command adds.
    virtual void OnWrongUsage(const std::string& /*text*/, const TGivenArguments& /*given*/,
                              TOutput /*output*/) {}
    // The exit status when standard output could not take the results.
    virtual int UnwrittenStatus() const { return Failed; }
    // The most points (A x B) of an instance that the command takes, which
    // the helps say; 0 for a command that takes no instance.
    virtual int32_t PointLimit() const { return 0; }
};

// One line of the registry.
struct TCommandEntry {
    const char* Name;
    // Its line in the help; every '/' in it is a folder separator, shown as
    // the system's.
    const char* Summary;
    std::unique_ptr<TCommand> (*Make)();
};

// Every command, in the order the help lists them.
std::span<const TCommandEntry> Commands();

} // namespace geninst::cli
