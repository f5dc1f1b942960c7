#include "platform/filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace geninst::platform {

TFileLock::TFileLock(const std::string& path) {
    // Not passed on to the programs started while it is held; a lock file
    // that another user made may be read only, which serves flock as well.
    File_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (File_ < 0) File_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (File_ < 0) File_ = NoFile;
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
