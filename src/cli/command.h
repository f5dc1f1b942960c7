// The commands of geninst-cli: each declares its arguments on its own part
// of the command line and runs once they are parsed.
#pragma once

#include "base/failures.h"
#include "cli/clihost.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace geninst::cli {

// Exit statuses. check tells a solution that is not valid (Failed) from one
// it could not read (Unreadable).
enum TExit { Done = 0, Failed = 1, WrongUsage = 2, Unreadable = 3 };

// Wrong usage that shows only once the arguments are read: a value the
// parser took but the command cannot use. Leads to exit status 2.
struct TUsageError {
    std::string Text;
};

class TCommand {
public:
    virtual ~TCommand() = default;
    // Declares the command's options and arguments.
    virtual void Define(CLI::App& command) = 0;
    // Runs the command on the parsed arguments; returns the exit status.
    // Failures of the system are raised, wrong usage as TUsageError.
    virtual int Run(TCommandLineHost& host) = 0;
    // false: the command runs with the folder of geninst-cli (or --folder)
    // as its host's program folder, and no per-user folder is chosen or
    // made for it.
    virtual bool WorksInProgramFolder() const { return true; }
    // After a failure of the system, said on `output.Err` with `hint` (what
    // to change, or empty): what the command adds, and its exit status.
    virtual int OnFailure(const TFailure& /*failure*/, const std::string& /*hint*/,
                          TOutput /*output*/) {
        return Failed;
    }
    // After wrong usage of this command, said on `output.Err` with the help:
    // what the command adds.
    virtual void OnWrongUsage(const std::string& /*text*/, TOutput /*output*/) {}
};

// One line of the registry: the command's name, its line in the help, how
// to make it, and its arguments as its usage line shows them (without them,
// the parser's own usage line).
struct TCommandEntry {
    const char* Name;
    std::string Summary;
    std::unique_ptr<TCommand> (*Make)();
    const char* Arguments = nullptr;
};

// Every command, in the order the help lists them.
const std::vector<TCommandEntry>& Commands();

} // namespace geninst::cli
