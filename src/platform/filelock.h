// An exclusive lock on a file that processes share: the plot commands of a
// program folder take it so that they run one after the other.
#pragma once

#include "platform/file.h"

#include <string>

namespace geninst::platform {

class TFileLock {
public:
    // Opens `path`, making it when it is missing; the lock is not taken yet.
    explicit TFileLock(const std::string& path);
    // Releases the lock, if taken, and closes the file.
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Whether the file could be opened; without it nothing can be locked.
    bool IsOpen() const { return File_ != NoFile; }
    // Takes the lock when nobody holds it; returns whether it did.
    bool TryLock();
    // Takes the lock, waiting as long as somebody holds it.
    void Lock();

private:
    TFileHandle File_ = NoFile;
};

} // namespace geninst::platform
