// What the plot commands of geninst-cli share around their plot: the lock of
// the program folder, and --output, which names the copies of the pictures.
#pragma once

#include "cli/clihost.h"
#include "plot/plotfiles.h"

#include <CLI/CLI.hpp>

#include <string>

namespace geninst::cli {

// The plot lock of the host's program folder; a wait of more than a minute
// is said on the host's message stream.
TPlotLock LockPlots(const TCommandLineHost& host);

// --verbose: gnuplot's informational lines shown too.
void DefineVerbose(CLI::App& command, bool& verbose);

class TOutputOption {
public:
    CLI::Option* Define(CLI::App& command, const std::string& help);
    bool Given() const { return Option_->count() > 0; }
    // The prefix, made absolute against the working folder; raises
    // TUsageError for one that names a folder.
    std::string Prefix() const;

private:
    std::string Prefix_;
    CLI::Option* Option_ = nullptr;
};

} // namespace geninst::cli
