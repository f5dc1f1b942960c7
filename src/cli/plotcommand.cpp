#include "cli/plotcommand.h"

#include <cstdio>

namespace geninst::cli {

void TPlotCommand::Define(CLI::App& command) {
    Instance_.Define(command, false);
}

int TPlotCommand::Run(TCommandLineHost& host) {
    const TInstanceChoice choice = Instance_.Choice();
    Show(host, choice.A, choice.B);
    if (!host.StartProblem().empty())
        std::fprintf(stderr, "geninst-cli: %s\n", host.StartProblem().c_str());
    for (const char* extension : {"emf", "png", "gif"})
        std::printf("%stmp%c%s.%s\n", host.ProgramFolder().c_str(), PathSeparator, PictureName(),
                    extension);
    return Done;
}

} // namespace geninst::cli
