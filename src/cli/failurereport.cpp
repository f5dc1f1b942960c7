#include "cli/failurereport.h"

#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/file.h"
#include "textfiles/textfile.h"
#include "vrplib/solutionfile.h"

#include <optional>
#include <string>

namespace geninst::cli {

namespace {

// The first folder on the way to `path` that does not exist; empty when
// all of them do.
std::string MissingFolder(const std::string& path) {
    for (std::size_t end = path.find_first_of(platform::FolderEnds, 1); end != std::string::npos;
         end = path.find_first_of(platform::FolderEnds, end + 1)) {
        std::string folder = path.substr(0, end + 1);
        if (!platform::IsFolder(folder)) return folder;
    }
    return {};
}

// Whether `path` is a file there that the user may not open for reading.
bool IsUnreadableFile(const std::string& path) {
    if (path.empty() || !platform::IsThere(path) || platform::IsFolder(path)) return false;
    platform::TOwnedFile file;
    return platform::OpenFileForReading(path, file) == io_code::AccessDenied;
}

// What PathLength counts.
#ifdef _WIN32
constexpr const char* LengthUnits = " characters";
#else
constexpr const char* LengthUnits = " bytes";
#endif

std::string FileName(const std::string& path) {
    return path.substr(path.find_last_of(platform::FolderEnds) + 1);
}

// Line `number` (from 1) of a file, without its line end; nothing when the
// file has no such line.
std::optional<std::string> LineOf(const std::string& path, int64_t number) {
    try {
        TTextFile file;
        file.OpenForReading(path);
        for (int64_t i = 1; i < number && !file.AtEndOfFile(); ++i)
            file.SkipLine();
        if (file.AtEndOfFile()) return std::nullopt;
        return file.ReadLine();
    } catch (const TFailure&) {
        return std::nullopt; // gone or changed since the failure
    }
}

bool EndsWithBlank(const std::optional<std::string>& line) {
    return line && !line->empty() && (line->back() == ' ' || line->back() == '\t');
}

// A data line whose last number a blank follows lets the reading take its
// next record from the following line.
std::string RunOnHint(const TFailure& failure) {
    const TFailurePlace& place = failure.Place;
    if (FileName(place.Path) != "Data_From_Fendru.txt" || place.Line < 4) return {};
    const std::string before = std::to_string(place.Line - 1);
    if (place.Line > 4 && EndsWithBlank(LineOf(place.Path, place.Line - 1)))
        return "line " + before +
               " ends with a blank after its last number, so the reading went "
               "on into line " +
               std::to_string(place.Line) + ": remove the blank";
    if (dynamic_cast<const TRangeError*>(&failure) && EndsWithBlank(LineOf(place.Path, place.Line)))
        return "the line ends with a blank after its last number, so the reading looked for a "
               "further record: remove the blank";
    return {};
}

std::string NumberHint(const TFailurePlace& place) {
    if (place.Token.find(',') != std::string::npos)
        return "a decimal comma: " + FileName(place.Path) +
               " takes numbers with a point as decimal separator (1.5, not 1,5)";
    return "'" + place.Token + "' is no number";
}

// Whether the file's lines end in LF alone (as far as its first 64 KiB
// show), where the system writes and reads CR LF: an editor or git's
// line-end conversion changed it.
bool EndsLinesWithLfOnly(const std::string& path) {
    platform::TOwnedFile file;
    if (platform::OpenFileForReading(path, file) != 0) return false;
    std::string start(65536, '\0');
    std::size_t read = 0;
    const bool readable = platform::ReadFile(file.Handle(), start.data(), start.size(), read) == 0;
    start.resize(readable ? read : 0);
    return start.find('\n') != std::string::npos && start.find("\r\n") == std::string::npos;
}

// The system's own numbers mean different things on each system: Windows'
// 28 is a printer out of paper, Linux's 32 a broken pipe.
std::string SystemErrorHint(int32_t code, const TFailurePlace& place) {
#ifdef _WIN32
    switch (code) {
    case 32: // ERROR_SHARING_VIOLATION
        return "another program has the file open (as Excel holds a file it shows): close it "
               "there, then try again";
    case 33: // ERROR_LOCK_VIOLATION
        return "another program has locked a part of the file: close it there, then try again";
    case 112: // ERROR_DISK_FULL
        return "the disk is full";
    case 206: // ERROR_FILENAME_EXCED_RANGE
        return "the file name or the path is too long" +
               (place.Path.empty()
                    ? std::string()
                    : " (" + std::to_string(platform::PathLength(place.Path)) + " characters)") +
               ": Windows takes paths of at most 259 characters";
    default:
        return {};
    }
#else
    (void)place;
    return code == 28 ? "the disk is full" : std::string(); // ENOSPC
#endif
}

// What to change, for the causes that are known; empty otherwise.
std::string CauseHint(const TFailure& failure, const std::string& programFolder) {
    const TFailurePlace& place = failure.Place;
    if (const auto* solution = dynamic_cast<const TSolutionFileError*>(&failure))
        return solution->Hint;
    if (std::string runOn = RunOnHint(failure); !runOn.empty()) return runOn;
    if (const auto* io = dynamic_cast<const TIOError*>(&failure)) {
        switch (io->Code) {
        case io_code::FileNotFound:
            return "the file does not exist";
        case io_code::PathNotFound:
            if (std::string folder = MissingFolder(place.Path); !folder.empty()) {
                // A file stands where the path needs a folder, which cannot be made there.
                if (const std::string file = folder.substr(0, folder.size() - 1);
                    platform::IsThere(file))
                    return "the path goes on past the file " + PrintedPath(file) +
                           ", where a folder belongs";
                // The program folder itself missing is most often a typo.
                return "the folder " + PrintedPath(folder) +
                       " does not exist (geninst-cli creates no folders" +
                       (ShownPath(programFolder).starts_with(ShownPath(folder))
                            ? "; check --folder)"
                            : ")");
            }
            if (const std::size_t length = platform::PathLength(place.Path);
                length > platform::MaxPathLength)
                return "the path is " + std::to_string(length) + LengthUnits +
                       " long, more than the 259 a path may have";
            return {};
        case io_code::AccessDenied:
            if (platform::IsFolder(place.Path)) return "a folder, where a file belongs";
#ifndef _WIN32 // where links are refused, not followed
            if (platform::IsLink(place.Path))
                return "the file is a symbolic link, which is never written through: remove the "
                       "link, then try again";
#endif
            // A file there that may not be read was refused to a reading; a
            // file that reads was refused to a writing.
            if (IsUnreadableFile(place.Path)) return "access refused: you may not read the file";
            return "access refused: a read-only file or a write-protected folder";
        case io_code::InvalidNumber:
            return NumberHint(place);
        default:
            return SystemErrorHint(io->Code, place);
        }
    }
    if (dynamic_cast<const TOverflowError*>(&failure))
        return "'" + place.Token + "' is too large for a real number";
    if (dynamic_cast<const TUnsafePathError*>(&failure))
        return "the program folder's path holds a backquote, a double quote or a control "
               "character, which the plot script cannot take: move or rename the folder";
    if (const auto* codePage = dynamic_cast<const TCodePageError*>(&failure))
        return "gnuplot reads file names in the ANSI code page " +
               std::to_string(codePage->CodePage) + ", which lacks '" + place.Token +
               "', and the folder has no short name without it: rename that folder, or use a "
               "program folder whose path has no such character";
    if (const auto* size = dynamic_cast<const TInstanceSizeError*>(&failure)) {
        const std::string limit = std::to_string(size->Limit);
        return "an instance has at most " + limit + " points: A and B from 0 to " + limit +
               ", A x B at most " + limit;
    }
    return {};
}

} // namespace

std::string FailureHint(const TFailure& failure, const std::string& programFolder) {
    std::string hint = CauseHint(failure, programFolder);
    const TFailurePlace& place = failure.Place;
    const std::string name = FileName(place.Path);
    // A word on LF line ends where a file read has them.
    if ((name == "Data_From_Fendru.txt" || name == "Solution.txt") &&
        (place.Line > 0 || !place.Token.empty()) && EndsLinesWithLfOnly(place.Path))
        hint += (hint.empty() ? "" : "; ") +
                ("its lines end in LF alone, where CR LF is expected (an editor or git "
                 "converted them): convert it back, for example with unix2dos " +
                 PrintedPath(place.Path) + " (Debian package dos2unix)");
    return hint;
}

void ReportFailure(const TFailure& failure, const std::string& programFolder, TOutputText& err) {
    const TFailurePlace& place = failure.Place;
    std::string where = PrintedPath(place.Path);
    if (place.Line > 0)
        where += (where.empty() ? "" : ", ") + ("line " + std::to_string(place.Line));
    if (!place.Token.empty()) where += (where.empty() ? "" : ", ") + ("at '" + place.Token + "'");
    const std::string hint = FailureHint(failure, programFolder);
    if (!where.empty() || !hint.empty())
        SayProblem(err, where + (where.empty() || hint.empty() ? "" : ": ") + hint);
    err << FailureBoxText(failure.Message) << '\n';
}

} // namespace geninst::cli
