#include "cli/plotcommand.h"

#include "cli/output.h"
#include "platform/folders.h"

namespace geninst::cli {

namespace {

// What is wrong with the pictures that gnuplot was to write into `tmp`,
// said for the user; empty when each is there, not empty, and newer than
// the script. gnuplot ends well even when none of its writes went through,
// as on a full disk.
std::string PicturesProblem(const std::string& tmp, const std::string& name) {
    std::string wrong;
    for (const char* extension : {".emf", ".png", ".gif"}) {
        const std::string picture = tmp + name + extension;
        const char* state = "";
        switch (PictureState(picture, tmp + "genere.plt")) {
        case TPictureState::Written:
            continue;
        case TPictureState::Missing:
            state = " is missing";
            break;
        case TPictureState::Empty:
            state = " is empty";
            break;
        case TPictureState::Earlier:
            state = " is left from an earlier plot";
            break;
        case TPictureState::Cut:
            state = " is cut short";
            break;
        }
        wrong += (wrong.empty() ? "" : ", ") + PrintedPath(picture) + state;
    }
    if (wrong.empty()) return {};
    return "gnuplot did not write the pictures whole: " + wrong +
           "; the disk may be full, or a picture read only: make room, or give yourself write "
           "access in " +
           PrintedPath(tmp) + ", then plot again";
}

} // namespace

int TPlotCommand::Run(TCommandLineHost& host, const TGivenArguments& given) {
    const TInstanceChoice choice = InstanceChoice(given, false);
    const bool copies = given.Given(PlotOutputArgument);
    const std::string prefix = copies ? OutputPrefix(given, PlotOutputArgument) : "";
    if (given.Flag(NoWaitArgument)) host.WaitForPrograms(false);
    if (copies) host.WaitForPrograms(true); // the copies need the pictures whole
    host.ShowGnuplotInformation(given.Flag(VerboseArgument));
    const auto lock = LockPlots(host);
    if (!lock) return Failed;
    Show(host, given, choice.A, choice.B);
    // "Data.dat" and "genere.plt" are complete and stay.
    if (!host.StartProblem().empty()) {
        SayProblem(host.Err(), host.StartProblem());
        return Failed;
    }
    const std::string tmp = platform::TProgramFolder(host.ProgramFolder()).Tmp();
    // Only a command that waited for gnuplot knows what it wrote.
    if (host.WaitsForPrograms()) {
        if (const std::string problem = PicturesProblem(tmp, PictureName()); !problem.empty()) {
            SayProblem(host.Err(), problem);
            return Failed;
        }
    }
    std::vector<std::string> pictures;
    for (const char* extension : {".emf", ".png", ".gif"}) {
        const std::string picture = tmp + PictureName() + extension;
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
