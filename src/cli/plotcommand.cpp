#include "cli/plotcommand.h"

#include "cli/output.h"

namespace geninst::cli {

namespace {

#ifdef _WIN32
// The host never waits here: the Windows gnuplot would keep the command
// waiting for the user. The flag stays for scripts that other systems share.
constexpr const char* NoWaitHelp =
    "return once gnuplot has started, as every plot command does on Windows (gnuplot writes "
    "the pictures, then waits for you in its window)";
#else
constexpr const char* NoWaitHelp =
    "return once gnuplot's front end has started, before the pictures are "
    "written (by default the command returns when they are complete)";
#endif

} // namespace

void TPlotCommand::Define(CLI::App& command) {
    Instance_.Define(command, false);
    command.add_flag("--no-wait", NoWait_, NoWaitHelp)
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

int TPlotCommand::Run(TCommandLineHost& host) {
    const TInstanceChoice choice = Instance_.Choice();
    if (NoWait_) host.WaitForPrograms(false);
    Show(host, choice.A, choice.B);
    // "Data.dat" and "genere.plt" are complete and stay.
    if (!host.StartProblem().empty()) {
        SayProblem(host.StartProblem());
        return Failed;
    }
    for (const char* extension : {"emf", "png", "gif"})
        PrintPath(host.ProgramFolder() + "tmp" + PathSeparator + PictureName() + "." + extension);
    return Done;
}

} // namespace geninst::cli
