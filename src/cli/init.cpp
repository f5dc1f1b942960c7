#include "cli/init.h"

#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"
#include "platform/file.h"
#include "textfiles/pendingfile.h"

#include <string>

namespace geninst::cli {

namespace {

// Why init stopped: what it could not make, and why.
struct TInitProblem {
    std::string Text;
};

void SayKept(TOutputText& err, const std::string& path) {
    SayProblem(err, "Kept: " + path + " (a file of that name is there)");
}

void MakeFolder(const std::string& folder) {
    if (platform::IsFolder(folder)) return;
    if (platform::IsThere(folder))
        throw TInitProblem{folder + " is a file, where a folder belongs"};
    if (std::string failure; !platform::MakeFolder(folder, failure))
        throw TInitProblem{"cannot make the folder " + folder + ": " + failure};
}

// Lays down `to` as a copy of `from`, or as a link to it, unless anything
// of its name is there already (a link that leads nowhere included). A copy
// that cannot be made is the text layer's failure.
void LayDown(TOutputText& err, const std::string& from, const std::string& to, bool link) {
    if (platform::IsThere(to)) return SayKept(err, to);
    if (!platform::LeadsSomewhere(from))
        return SayProblem(err, "no " + from + " to " + (link ? "link to" : "copy") + ", so " + to +
                                   " is missing");
    if (!link) {
        // Copied beside and put in place once whole and on the disk: a full
        // disk or a kill leaves no empty sample that a later init would keep.
        TPendingFile copy(to);
        copy.CopyFrom(from);
        if (!copy.PutInPlaceUnlessTaken()) SayKept(err, to);
        return;
    }
    if (std::string failure; !platform::MakeLink(from, to, failure))
        throw TInitProblem{"cannot make " + to + ": " + failure};
}

#ifdef _WIN32
// The front end is copied as a file, through the text layer's own file
// calls (links need rights that Windows users seldom have, and the standard
// library's copy takes any two folders of one drive for the same one).
void CopyFrontEnd(TOutputText& err, const std::string& from, const std::string& to) {
    if (platform::IsThere(to)) return SayKept(err, to);
    if (!platform::LeadsSomewhere(from))
        return SayProblem(err, "no " + from + " to copy, so " + to +
                                   " is missing: unpack the Geninst zip again, whose "
                                   "gnuplot\\bin\\ has it");
    LayDown(err, from, to, false);
}
#endif

constexpr TArgument Dir{.Name = "DIR",
                        .ValueName = "",
                        .Description = "the folder to lay out (made when it is not there)",
                        .Kind = TArgumentKind::Positional,
                        .Required = true};

constexpr TArgument InitArguments[] = {Dir};

class TInitCommand : public TCommand {
public:
    TArguments Arguments() const override { return InitArguments; }
    bool WorksInProgramFolder() const override { return false; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const std::string& folderText = given.Value(Dir);
        if (folderText.empty()) throw TUsageError{"DIR is empty"};
        if (const std::string problem = QuoteEndingFolder("DIR", folderText); !problem.empty())
            throw TUsageError{problem};
        const std::string& from = host.ProgramFolder();
        const std::string folder = platform::NormalPath(AbsolutePath(folderText));
        const auto under = [](const std::string& base, const char* relative) {
            return platform::WithSystemSeparators(platform::JoinPath(base, relative));
        };
        try {
            MakeFolder(folder);
            for (const char* sub : {"Data", "Solution", "tmp", "gnuplot", "gnuplot/bin"})
                MakeFolder(under(folder, sub));
            for (const char* sample : {"Data/Data_From_Fendru.txt", "Solution/Solution.txt"})
                LayDown(host.Err(), under(from, sample), under(folder, sample), false);
#ifdef _WIN32
            const auto frontEnd = [](const std::string& base) {
                using platform::JoinPath;
                return JoinPath(JoinPath(JoinPath(base, "gnuplot"), "bin"), "wgnuplot.exe");
            };
            CopyFrontEnd(host.Err(), frontEnd(from), frontEnd(folder));
#else
            LayDown(host.Err(), platform::JoinPath(from, "gnuplot/bin/wgnuplot"),
                    platform::JoinPath(folder, "gnuplot/bin/wgnuplot"), true);
#endif
        } catch (const TInitProblem& problem) {
            SayProblem(host.Err(), problem.Text);
            return Failed;
        }
        host.Out() << platform::JoinPath(folder, "") << '\n';
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewInitCommand() {
    return std::make_unique<TInitCommand>();
}

} // namespace geninst::cli
