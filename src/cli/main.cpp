// geninst-cli: the system's commands for scripts and terminals.
#include "cli/cli.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"

#include <iostream>

int main(int argc, char** argv) {
    // In UTF-8 on every system.
    return geninst::cli::Run(geninst::CommandLineArguments(argc, argv), {std::cout, std::cerr},
                             geninst::ExecutableFolder());
}
