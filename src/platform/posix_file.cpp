#include "platform/file.h"

#include "base/failures.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace geninst::platform {

namespace {

using namespace io_code;

// The number that a device's I/O failure carries on the system the codes
// come from.
constexpr int32_t DeviceError = 1117;

bool FolderExists(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return IsFolder(slash == std::string::npos ? "." : path.substr(0, slash + 1));
}

// The code of an opening with O_NOFOLLOW that failed with `error`: a link at
// `path` is refused as access is, a loop of links on the way is not.
int32_t OpeningError(int error, const std::string& path, bool creating) {
    if (error == ELOOP && IsLink(path)) return AccessDenied;
    return MapSystemError(error, path, creating);
}

} // namespace

int32_t MapSystemError(int error, const std::string& path, bool creating) {
    switch (error) {
    case ENOENT:
        return !creating && FolderExists(path) ? FileNotFound : PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return PathNotFound;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return AccessDenied;
    case EIO: // a number of its own: errno 5 would read as a refused access
        return DeviceError;
    default:
        return error;
    }
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::size_t PathLength(const std::string& path) {
    return path.size();
}

std::string ScriptPathText(const std::string& path) {
    return path; // gnuplot takes file names as the bytes the system gives
}

int32_t OpenFileForReading(const std::string& path, TFileHandle& file) {
    if (path.size() > MaxPathLength) return PathNotFound;
    file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return MapSystemError(errno, path, false);
    struct stat info {};
    if (fstat(file, &info) == 0 && S_ISDIR(info.st_mode)) {
        // A folder opens for reading here, but it is no file to read.
        close(file);
        file = NoFile;
        return AccessDenied;
    }
    return 0;
}

int32_t CreateFileForWriting(const std::string& path, TFileHandle& file) {
    if (path.size() > MaxPathLength) return PathNotFound;
    file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    return file < 0 ? OpeningError(errno, path, true) : 0;
}

int32_t ReadFile(TFileHandle file, char* buffer, std::size_t size, std::size_t& read) {
    ssize_t got;
    do
        got = ::read(file, buffer, size);
    while (got < 0 && errno == EINTR);
    if (got < 0) return MapSystemError(errno, {}, false);
    read = static_cast<std::size_t>(got);
    return 0;
}

int32_t WriteFile(TFileHandle file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return MapSystemError(errno, {}, true);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int32_t CloseFile(TFileHandle file) {
    // The descriptor is gone after close whatever it reports, and an
    // interrupted close has lost nothing.
    return ::close(file) == 0 || errno == EINTR ? 0 : MapSystemError(errno, {}, true);
}

int32_t CreateNewFileForWriting(const std::string& path, TFileHandle& file) {
    if (path.size() > MaxPathLength) return PathNotFound;
    static_assert(NameTaken == EEXIST);
    file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return file < 0 ? MapSystemError(errno, path, true) : 0;
}

int32_t FlushFileToDisk(TFileHandle file) {
    return fsync(file) == 0 ? 0 : MapSystemError(errno, {}, true);
}

int32_t FlushNamedFileToDisk(const std::string& path) {
    // Reading is enough: fsync writes out what any writer left of the file.
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return OpeningError(errno, path, false);
    const int32_t code = FlushFileToDisk(file);
    close(file);
    return code;
}

int32_t PutFileInPlaceKeeping(const std::string& from, const std::string& to,
                              const std::string& previous, bool& kept) {
    kept = false;
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) {
        // A folder in the file's place is neither replaced nor moved.
        if (S_ISDIR(status.st_mode)) return AccessDenied;
        if (unlink(previous.c_str()) != 0 && errno != ENOENT)
            return MapSystemError(errno, previous, true);
        // A second name for the file, which then never goes missing; where the
        // file system has no hard links, it is moved aside.
        if (link(to.c_str(), previous.c_str()) == 0 ||
            std::rename(to.c_str(), previous.c_str()) == 0)
            kept = true;
        else if (errno != ENOENT)
            return MapSystemError(errno, previous, true);
    } else if (errno != ENOENT) {
        return MapSystemError(errno, to, true);
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : MapSystemError(errno, to, true);
}

int32_t PutFileInPlace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : MapSystemError(errno, to, true);
}

int32_t PutFileInPlaceUnlessTaken(const std::string& from, const std::string& to) {
    // A second name fails on any name that is there, a link's included.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return NameTaken;
    if (errno != EPERM && errno != EOPNOTSUPP) return MapSystemError(errno, to, true);
    // A file system without hard links: looked at, then moved.
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) return NameTaken;
    return PutFileInPlace(from, to);
}

int32_t RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? 0 : MapSystemError(errno, path, false);
}

std::vector<std::string> FileNamesWrittenBefore(const std::string& folder, TFileTime moment) {
    std::vector<std::string> names;
    DIR* const listing = opendir(folder.c_str());
    if (!listing) return names;
    while (const dirent* entry = readdir(listing)) {
        struct stat status {};
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        const auto written = TFileTime(std::chrono::duration_cast<TFileTime::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
        if (written < moment) names.emplace_back(entry->d_name);
    }
    closedir(listing);
    return names;
}

std::vector<std::string> PlainFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* const listing = opendir(folder.c_str());
    if (!listing) return names;
    while (const dirent* entry = readdir(listing)) {
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) { // the file system does not say
            struct stat status {};
            plain = fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(status.st_mode);
        }
        if (plain) names.emplace_back(entry->d_name);
    }
    closedir(listing);
    return names;
}

} // namespace geninst::platform
