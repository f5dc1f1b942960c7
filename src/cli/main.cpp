// geninst-cli: the system's commands for scripts and terminals.
#include "cli/app.h"

int main(int argc, char** argv) {
    return geninst::cli::Run(argc, argv);
}
