#include "platform/filelock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace geninst::platform {

namespace {

// What stands at a name in place of a plain file.
TLockFileFault FaultOfKind(mode_t mode) {
    if (S_ISDIR(mode)) return TLockFileFault::Folder;
    if (S_ISLNK(mode)) return TLockFileFault::Link;
    if (S_ISFIFO(mode)) return TLockFileFault::Pipe;
    return TLockFileFault::OtherKind;
}

} // namespace

TFileLock::TFileLock(const std::string& path) {
    // Not passed on to the programs started while it is held, nor through
    // a link; a named pipe opens at once instead of waiting for a writer,
    // and is then told apart from a file.
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int file = open(path.c_str(), O_RDWR | O_CREAT | Flags, 0666);
    int error = errno;
    if (file < 0 && (error == EACCES || error == EPERM || error == EROFS || error == EISDIR)) {
        // A lock file that another user made may be read only, which serves
        // flock as well.
        file = open(path.c_str(), O_RDONLY | Flags);
        if (file < 0 && errno == ENOENT && error != EISDIR) {
            Fault_ = TLockFileFault::CannotMake;
            Reason_ = std::strerror(error);
            return;
        }
        if (file < 0) error = errno;
    }
    struct stat info {};
    if (file >= 0) {
        const bool known = fstat(file, &info) == 0;
        if (known && S_ISREG(info.st_mode)) {
            File_ = file;
            return;
        }
        error = errno;
        close(file);
        if (known) {
            Fault_ = FaultOfKind(info.st_mode);
            return;
        }
    } else if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Fault_ = FaultOfKind(info.st_mode);
        return;
    }
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) {
        Fault_ = TLockFileFault::NoFolder;
        return;
    }
    Fault_ = TLockFileFault::CannotOpen;
    Reason_ = std::strerror(error);
}

TFileLock::~TFileLock() {
    if (File_ != NoFile) close(File_); // releases the lock
}

bool TFileLock::TryLock() {
    int result;
    do
        result = flock(File_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void TFileLock::Lock() {
    while (flock(File_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

} // namespace geninst::platform
