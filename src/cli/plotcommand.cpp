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
    CLI::Option* noWait = command.add_flag("--no-wait", NoWait_, NoWaitHelp)
                              ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    Output_
        .Define(command, "copy the pictures to PREFIX.emf, PREFIX.png and PREFIX.gif (folders "
                         "made as needed) and print those paths; waits for gnuplot")
        ->excludes(noWait);
    DefineVerbose(command, Verbose_);
}

int TPlotCommand::Run(TCommandLineHost& host) {
    const TInstanceChoice choice = Instance_.Choice();
    const std::string prefix = Output_.Given() ? Output_.Prefix() : "";
    if (NoWait_) host.WaitForPrograms(false);
    if (Output_.Given()) host.WaitForPrograms(true); // the copies need the pictures whole
    host.ShowGnuplotInformation(Verbose_);
    const TPlotLock lock = LockPlots(host);
    Show(host, choice.A, choice.B);
    // "Data.dat" and "genere.plt" are complete and stay.
    if (!host.StartProblem().empty()) {
        SayProblem(host.Err(), host.StartProblem());
        return Failed;
    }
    std::vector<std::string> pictures;
    for (const char* extension : {".emf", ".png", ".gif"}) {
        const std::string picture =
            host.ProgramFolder() + "tmp" + PathSeparator + PictureName() + extension;
        if (prefix.empty()) {
            pictures.push_back(picture);
        } else {
            CopyPicture(picture, prefix + extension);
            pictures.push_back(prefix + extension);
        }
    }
    for (const std::string& picture : pictures)
        PrintPath(host.Out(), picture);
    return Done;
}

} // namespace geninst::cli
