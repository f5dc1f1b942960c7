#include "cli/init.h"

#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"
#include "platform/file.h"
#include "platform/folders.h"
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

// The steps of laying out a user's folder: what is missing is made, what is
// there is kept, and a sample that is not there to copy is said and left out.
class TInitLayout final : public platform::TProgramFolderLayout {
public:
    explicit TInitLayout(TOutputText& err) : Err_(err) {}

    void MakeFolder(const std::string& folder) override { cli::MakeFolder(folder); }
    void CopySample(const std::string& from, const std::string& to) override {
        LayDown(Err_, from, to, false);
    }
    void LinkFrontEnd(const std::string& from, const std::string& to) override {
        LayDown(Err_, from, to, true);
    }
#ifdef _WIN32
    // The front end is copied as a file, through the text layer's own file
    // calls (the standard library's copy takes any two folders of one drive
    // for the same one).
    void CopyFrontEnd(const std::string& from, const std::string& to) override {
        if (platform::IsThere(to)) return SayKept(Err_, to);
        if (!platform::LeadsSomewhere(from))
            return SayProblem(Err_, "no " + from + " to copy, so " + to +
                                        " is missing: unpack the Geninst zip again, whose "
                                        "gnuplot\\bin\\ has it");
        LayDown(Err_, from, to, false);
    }
#endif

private:
    TOutputText& Err_;
};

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
        // Ending in the system's separator, after which its parts are named.
        const platform::TProgramFolder laid(platform::JoinPath(folder, ""));
        try {
            MakeFolder(folder);
            TInitLayout layout(host.Err());
            platform::LayOutProgramFolder(platform::TProgramFolder(from), laid, layout);
        } catch (const TInitProblem& problem) {
            SayProblem(host.Err(), problem.Text);
            return Failed;
        }
        host.Out() << laid.Path() << '\n';
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewInitCommand() {
    return std::make_unique<TInitCommand>();
}

} // namespace geninst::cli
