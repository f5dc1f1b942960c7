// An exclusive lock on a file that processes share: the plot commands of a
// program folder take it so that they run one after the other.
#pragma once

#include "platform/file.h"

#include <string>

namespace geninst::platform {

// Why a lock file could not be opened, judged by what is at its name.
enum class TLockFileFault {
    None,       // open: it can be locked
    NoFolder,   // the folder it belongs in is not there, or the path is too long
    CannotMake, // not there, and its folder may not be written to (or is on a read-only disk)
    CannotOpen, // a file that cannot be opened, or another failure of the system
    Folder,     // a folder has its name
    Link,       // a symbolic link (on Windows any reparse point) has its name: never followed
    Pipe,       // a named pipe (FIFO) has its name: never waited on
    OtherKind,  // a device or a socket has its name
};

class TFileLock {
public:
    // Opens `path`, making it when it is missing; the lock is not taken yet.
    // Only a plain file serves: nothing else at that name is followed,
    // waited on or changed.
    explicit TFileLock(const std::string& path);
    // Releases the lock, if taken, and closes the file.
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Whether the file could be opened; without it nothing can be locked.
    bool IsOpen() const { return File_ != NoFile; }
    // Why it could not, when it could not.
    TLockFileFault Fault() const { return Fault_; }
    // The system's words for the failure, for CannotMake and CannotOpen.
    const std::string& Reason() const { return Reason_; }
    // Takes the lock when nobody holds it; returns whether it did.
    bool TryLock();
    // Takes the lock, waiting as long as somebody holds it.
    void Lock();

private:
    TFileHandle File_ = NoFile;
    TLockFileFault Fault_ = TLockFileFault::None;
    std::string Reason_;
};

} // namespace geninst::platform
