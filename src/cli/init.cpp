#include "cli/init.h"

#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"
#include "textfiles/pendingfile.h"

#include <filesystem>
#include <system_error>

namespace geninst::cli {

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 text on every system.
fs::path PathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Why init stopped: what it could not make, and why.
struct TInitProblem {
    std::string Text;
};

bool IsThere(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

void SayKept(TOutputText& err, const fs::path& path) {
    SayProblem(err, "Kept: " + TextOf(path) + " (a file of that name is there)");
}

void MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    if (IsThere(folder)) throw TInitProblem{TextOf(folder) + " is a file, where a folder belongs"};
    if (!fs::create_directory(folder, error) && error)
        throw TInitProblem{"cannot make the folder " + TextOf(folder) + ": " + error.message()};
}

// Lays down `to` as a copy of `from`, or as a link to it, unless anything
// of its name is there already (a link that leads nowhere included). A copy
// that cannot be made is the text layer's failure.
void LayDown(TOutputText& err, const fs::path& from, const fs::path& to, bool link) {
    if (IsThere(to)) return SayKept(err, to);
    std::error_code error;
    if (!fs::exists(from, error))
        return SayProblem(err, "no " + TextOf(from) + " to " + (link ? "link to" : "copy") +
                                   ", so " + TextOf(to) + " is missing");
    if (!link) {
        // Copied beside and put in place once whole and on the disk: a full
        // disk or a kill leaves no empty sample that a later init would keep.
        TPendingFile copy(TextOf(to));
        copy.CopyFrom(TextOf(from));
        if (!copy.PutInPlaceUnlessTaken()) SayKept(err, to);
        return;
    }
    fs::create_symlink(from, to, error);
    if (error) throw TInitProblem{"cannot make " + TextOf(to) + ": " + error.message()};
}

#ifdef _WIN32
// The front end is copied as a file, through the text layer's own file
// calls (links need rights that Windows users seldom have, and the standard
// library's copy takes any two folders of one drive for the same one).
void CopyFrontEnd(TOutputText& err, const fs::path& from, const fs::path& to) {
    if (IsThere(to)) return SayKept(err, to);
    std::error_code error;
    if (!fs::exists(from, error))
        return SayProblem(err, "no " + TextOf(from) + " to copy, so " + TextOf(to) +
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
        const fs::path from = PathOf(host.ProgramFolder());
        fs::path folder = PathOf(AbsolutePath(folderText)).lexically_normal();
        if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
        try {
            MakeFolder(folder);
            for (const char* sub : {"Data", "Solution", "tmp", "gnuplot", "gnuplot/bin"})
                MakeFolder((folder / PathOf(sub)).make_preferred());
            for (const char* sample : {"Data/Data_From_Fendru.txt", "Solution/Solution.txt"})
                LayDown(host.Err(), (from / PathOf(sample)).make_preferred(),
                        (folder / PathOf(sample)).make_preferred(), false);
#ifdef _WIN32
            CopyFrontEnd(host.Err(), from / "gnuplot" / "bin" / "wgnuplot.exe",
                         folder / "gnuplot" / "bin" / "wgnuplot.exe");
#else
            LayDown(host.Err(), from / "gnuplot/bin/wgnuplot", folder / "gnuplot/bin/wgnuplot",
                    true);
#endif
        } catch (const TInitProblem& problem) {
            SayProblem(host.Err(), problem.Text);
            return Failed;
        }
        host.Out() << TextOf(folder / "") << '\n';
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewInitCommand() {
    return std::make_unique<TInitCommand>();
}

} // namespace geninst::cli
