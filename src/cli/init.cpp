#include "cli/init.h"

#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"
#ifdef _WIN32
#include "platform/file.h"
#include "platform/text.h"
#endif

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
// of its name is there already (a link that leads nowhere included).
void LayDown(TOutputText& err, const fs::path& from, const fs::path& to, bool link) {
    if (IsThere(to)) return SayKept(err, to);
    std::error_code error;
    if (!fs::exists(from, error))
        return SayProblem(err, "no " + TextOf(from) + " to " + (link ? "link to" : "copy") +
                                   ", so " + TextOf(to) + " is missing");
    if (link)
        fs::create_symlink(from, to, error);
    else
        fs::copy_file(from, to, fs::copy_options::none, error);
    if (error) throw TInitProblem{"cannot make " + TextOf(to) + ": " + error.message()};
}

#ifdef _WIN32
// `from` copied to the new file `to` through the system's own file calls
// (the standard library's copy takes any two folders of one drive for the
// same one); 0 or the code of the first call that failed. A file begun and
// not finished is removed.
int32_t CopyAsNewFile(const std::string& from, const std::string& to) {
    platform::TFileHandle source = platform::NoFile, target = platform::NoFile;
    int32_t code = platform::OpenFileForReading(from, source);
    if (code != 0) return code;
    code = platform::CreateNewFileForWriting(to, target);
    char buffer[65536];
    for (std::size_t got = 0;
         code == 0 && (code = platform::ReadFile(source, buffer, sizeof buffer, got)) == 0 &&
         got > 0;)
        code = platform::WriteFile(target, buffer, got);
    platform::CloseFile(source);
    if (target == platform::NoFile) return code;
    if (const int32_t closed = platform::CloseFile(target); code == 0) code = closed;
    if (code != 0) platform::RemoveFile(to);
    return code;
}

// The front end is copied as a file (links need rights that Windows users
// seldom have).
void CopyFrontEnd(TOutputText& err, const fs::path& from, const fs::path& to) {
    if (IsThere(to)) return SayKept(err, to);
    std::error_code error;
    if (!fs::exists(from, error))
        return SayProblem(err, "no " + TextOf(from) + " to copy, so " + TextOf(to) +
                                   " is missing: unpack the Geninst zip again, whose "
                                   "gnuplot\\bin\\ has it");
    if (const int32_t code = CopyAsNewFile(TextOf(from), TextOf(to)); code != 0)
        throw TInitProblem{"cannot copy " + TextOf(from) + " to " + TextOf(to) + ": " +
                           platform::SystemErrorText(static_cast<unsigned long>(code))};
}
#endif

constexpr TArgument InitArguments[] = {
    {.Name = "DIR",
     .ValueName = "",
     .Description = "the folder to lay out (made when it is not there)",
     .Kind = TArgumentKind::Positional,
     .Required = true},
};

class TInitCommand : public TCommand {
public:
    TArguments Arguments() const override { return InitArguments; }
    bool WorksInProgramFolder() const override { return false; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const std::string& folderText = given.Value("DIR");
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
