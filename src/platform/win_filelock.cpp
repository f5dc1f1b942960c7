#include "platform/filelock.h"

#include "platform/text.h"

#include <windows.h>

namespace geninst::platform {

namespace {

bool LockWhole(HANDLE file, DWORD flags) {
    OVERLAPPED from{}; // the lock covers the file from its first byte
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

// What stands at a name in place of a plain file, from its attributes;
// None for a plain file.
TLockFileFault FaultOfAttributes(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return TLockFileFault::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TLockFileFault::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return TLockFileFault::OtherKind;
    return TLockFileFault::None;
}

// Opens the name itself, never what a link there leads to. Every command
// opens it while others hold it: the lock, not the sharing, keeps them
// apart.
HANDLE OpenLockFile(const std::wstring& path, DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                       nullptr);
}

} // namespace

TFileLock::TFileLock(const std::string& path) {
    const std::wstring name = WideText(path);
    HANDLE file = OpenLockFile(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            FaultOfAttributes(attributes) != TLockFileFault::None) {
            Fault_ = FaultOfAttributes(attributes);
            return;
        }
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILENAME_EXCED_RANGE) {
            Fault_ = TLockFileFault::NoFolder;
            return;
        }
        if (attributes == INVALID_FILE_ATTRIBUTES &&
            (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)) {
            Fault_ = TLockFileFault::CannotMake;
            Reason_ = SystemErrorText(error);
            return;
        }
        // A lock file that another user made may be read only, which serves
        // the lock as well.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
            file = OpenLockFile(name, GENERIC_READ, OPEN_EXISTING);
            if (file == INVALID_HANDLE_VALUE) error = GetLastError();
        }
        if (file == INVALID_HANDLE_VALUE) {
            Fault_ = TLockFileFault::CannotOpen;
            Reason_ = SystemErrorText(error);
            return;
        }
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) {
        Fault_ = TLockFileFault::CannotOpen;
        Reason_ = SystemErrorText(GetLastError());
    } else if (GetFileType(file) != FILE_TYPE_DISK) {
        Fault_ = TLockFileFault::OtherKind;
    } else {
        Fault_ = FaultOfAttributes(information.dwFileAttributes);
    }
    if (Fault_ == TLockFileFault::None)
        File_ = file;
    else
        CloseHandle(file);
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
