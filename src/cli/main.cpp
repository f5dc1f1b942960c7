// geninst-cli: the system's commands for scripts and terminals.
#include "cli/cli.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"

int main(int argc, char** argv) {
    // In UTF-8 on every system.
    const std::vector<std::string> arguments = geninst::CommandLineArguments(argc, argv);
    // The results gathered, the messages written a line at a time, each after the results before
    // it.
    geninst::cli::TOutputText out(geninst::WriteStandardOutput);
    geninst::cli::TOutputText err(geninst::WriteStandardError, true, &out);
    err.SetTerminal(geninst::StandardErrorIsTerminal());
    return geninst::cli::Run(arguments, {out, err}, geninst::ExecutableFolder());
}
