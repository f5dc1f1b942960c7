// The operating system's files, with its errors already mapped onto the
// codes that the failure messages belong to. Each call returns 0 or a code.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace geninst::platform {

#ifdef _WIN32
using TFileHandle = void*; // a HANDLE
constexpr TFileHandle NoFile = nullptr;
#else
using TFileHandle = int; // a file descriptor
constexpr TFileHandle NoFile = -1;
#endif

// The characters that end a folder's name in a path.
#ifdef _WIN32
constexpr const char* FolderEnds = "\\/";
#else
constexpr const char* FolderEnds = "/";
#endif

// Paths longer than this are refused with the code for a bad file name
// (counted in bytes, or in UTF-16 units where the system counts so).
constexpr std::size_t MaxPathLength = 259;

int32_t OpenFileForReading(const std::string& path, TFileHandle& file);
// Creates `path`, or empties the file there. Where the system lets a program
// say so (POSIX), a link at `path` is not followed: it is refused as access
// is, so that nobody's file is written through a link planted there.
int32_t CreateFileForWriting(const std::string& path, TFileHandle& file);
int32_t ReadFile(TFileHandle file, char* buffer, std::size_t size, std::size_t& read);
int32_t WriteFile(TFileHandle file, const char* data, std::size_t size);
int32_t CloseFile(TFileHandle file);

// An open file that is closed once: by Close, which says how closing went,
// or else when it goes. It moves and is never copied, so that no two close
// the same file.
class TOwnedFile {
public:
    TOwnedFile() = default;
    explicit TOwnedFile(TFileHandle handle) : Handle_(handle) {}
    TOwnedFile(TOwnedFile&& other) noexcept : Handle_(std::exchange(other.Handle_, NoFile)) {}
    TOwnedFile& operator=(TOwnedFile&& other) noexcept {
        if (this != &other) {
            Close();
            Handle_ = std::exchange(other.Handle_, NoFile);
        }
        return *this;
    }
    ~TOwnedFile() { Close(); }

    TFileHandle Handle() const { return Handle_; }
    bool IsOpen() const { return Handle_ != NoFile; }
    // 0 or the code of the failure; 0 when nothing is open.
    int32_t Close() { return IsOpen() ? CloseFile(std::exchange(Handle_, NoFile)) : 0; }

private:
    TFileHandle Handle_ = NoFile;
};

// OpenFileForReading into a file that closes itself.
inline int32_t OpenFileForReading(const std::string& path, TOwnedFile& file) {
    TFileHandle handle = NoFile;
    const int32_t code = OpenFileForReading(path, handle);
    if (code == 0) file = TOwnedFile(handle);
    return code;
}

// Creates `path` for writing only where nothing of that name is, not even a
// link; NameTaken when something is.
int32_t CreateNewFileForWriting(const std::string& path, TFileHandle& file);
#ifdef _WIN32
constexpr int32_t NameTaken = 80; // ERROR_FILE_EXISTS
#else
constexpr int32_t NameTaken = 17; // EEXIST
#endif
// Writes what the system holds of the file through to the disk.
int32_t FlushFileToDisk(TFileHandle file);
// The same for the file at `path`, which another program wrote; a link
// there is refused as access is.
int32_t FlushNamedFileToDisk(const std::string& path);
// Puts the file `from` in the place of `to`. What was at `to` is kept as
// `previous`, which it replaces; `kept` says whether there was anything.
int32_t PutFileInPlaceKeeping(const std::string& from, const std::string& to,
                              const std::string& previous, bool& kept);
// Puts the file `from` in the place of `to`, replacing what is there: for
// files a command was asked to write anew, such as pictures and figures.
int32_t PutFileInPlace(const std::string& from, const std::string& to);
// Puts the file `from` in the place of `to` only where nothing of that name
// is, not even a link; NameTaken when something is, and `from` stays.
int32_t PutFileInPlaceUnlessTaken(const std::string& from, const std::string& to);
int32_t RemoveFile(const std::string& path);

// The moment a file was last written, on the system's clock.
using TFileTime = std::chrono::system_clock::time_point;
// The names of the plain files in the folder `folder` (neither folders nor
// links) last written before `moment`; none when the folder cannot be read.
std::vector<std::string> FileNamesWrittenBefore(const std::string& folder, TFileTime moment);
// The names of the plain files in the folder `folder` (neither folders nor
// links); none when the folder cannot be read. Where the listing tells each
// entry's kind, no file is looked at, which counts in a folder of thousands.
std::vector<std::string> PlainFileNames(const std::string& folder);

// Whether `path` names a folder that is there.
bool IsFolder(const std::string& path);
// Whether `path` itself is a symbolic link (or on Windows another reparse
// point), wherever it leads.
bool IsLink(const std::string& path);
// Whether anything is at `path`, a link that leads nowhere included.
bool IsThere(const std::string& path);
// Whether `path` leads to something that is there, through any links.
bool LeadsSomewhere(const std::string& path);
// Whether `path` leads to a plain file.
bool IsPlainFile(const std::string& path);
// The size in bytes of the file at `path`; false when it cannot be told.
bool FileSize(const std::string& path, std::uintmax_t& size);
// When the file at `path` was last written; false when it cannot be told.
bool FileWriteTime(const std::string& path, TFileTime& written);
// Makes the folders on the way to the file `path` that are not there yet;
// what cannot be made shows when the file is written.
void MakeFoldersOnTheWayTo(const std::string& path);
// Makes the one folder `path`; false, with the system's reason in
// `failure`, when it cannot. A folder already there is no failure.
bool MakeFolder(const std::string& path, std::string& failure);
// Makes `link` a symbolic link to `target`; false, with the system's
// reason in `failure`, when it cannot.
bool MakeLink(const std::string& target, const std::string& link, std::string& failure);

// `path` with its "." and ".." parts taken out and its separators the
// system's own, without a separator at the end unless it is all a root is.
std::string NormalPath(const std::string& path);
// `relative` under the folder `folder`, with one separator (the system's)
// between them where `folder` ends in none; `relative` empty gives `folder`
// ending in a separator. The separators of either stay as they are given.
std::string JoinPath(const std::string& folder, const std::string& relative);
// `path` with every separator the system's own.
std::string WithSystemSeparators(const std::string& path);

// The length of `path` as the system counts it against MaxPathLength.
std::size_t PathLength(const std::string& path);

// `path` (of a folder that exists) as the plot script names it, in the
// bytes that gnuplot reads file names in: on Windows the ANSI code page,
// where a name the code page lacks a character of is taken by its short
// name; elsewhere the path's own bytes. Raises TCodePageError when neither
// form fits.
std::string ScriptPathText(const std::string& path);

// The system's error number (errno, or GetLastError's) as an I/O error
// code; `path` tells a missing file from a missing folder on its way where
// the system does not.
int32_t MapSystemError(int error, const std::string& path, bool creating);

} // namespace geninst::platform
