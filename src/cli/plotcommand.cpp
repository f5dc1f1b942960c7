#include "cli/plotcommand.h"

#include "cli/output.h"

namespace geninst::cli {

int TPlotCommand::Run(TCommandLineHost& host, const TGivenArguments& given) {
    const TInstanceChoice choice = InstanceChoice(given, false);
    const bool copies = given.Given("--output");
    const std::string prefix = copies ? OutputPrefix(given) : "";
    if (given.Flag("--no-wait")) host.WaitForPrograms(false);
    if (copies) host.WaitForPrograms(true); // the copies need the pictures whole
    host.ShowGnuplotInformation(given.Flag("--verbose"));
    const auto lock = LockPlots(host);
    if (!lock) return Failed;
    Show(host, given, choice.A, choice.B);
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
