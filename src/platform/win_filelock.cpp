#include "platform/filelock.h"

#include "platform/text.h"

#include <windows.h>

namespace geninst::platform {

namespace {

bool LockWhole(HANDLE file, DWORD flags) {
    OVERLAPPED from{}; // the lock covers the file from its first byte
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

} // namespace

TFileLock::TFileLock(const std::string& path) {
    // Every command opens it while others hold it: the lock, not the
    // sharing, keeps them apart.
    const HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) File_ = file;
}

TFileLock::~TFileLock() {
    if (File_ != NoFile) CloseHandle(File_); // releases the lock
}

bool TFileLock::TryLock() {
    return LockWhole(File_, LOCKFILE_FAIL_IMMEDIATELY);
}

void TFileLock::Lock() {
    LockWhole(File_, 0);
}

} // namespace geninst::platform
