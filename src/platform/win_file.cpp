#include "platform/file.h"

#include "base/failures.h"
#include "platform/text.h"

#include <windows.h>

#include <algorithm>

namespace geninst::platform {

namespace {

// The system's numbers are the codes: 2, 3, 4 and 5 are the ones the
// messages belong to, any other shows as "Erreur E/S n".
int32_t LastError() {
    return MapSystemError(static_cast<int>(GetLastError()), {}, false);
}

int32_t Open(const std::string& path, DWORD access, DWORD disposition, TFileHandle& file) {
    file = NoFile;
    const std::wstring wide = WideText(path);
    // The system's own limit, in its own units; long-path prefixes are not
    // used, so the limit holds whether or not the system enforces it.
    if (wide.size() > MaxPathLength) return io_code::PathNotFound;
    // Others may read the file while it is held, never write it.
    const HANDLE handle = CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file = handle;
    return 0;
}

} // namespace

int32_t MapSystemError(int error, const std::string&, bool) {
    return error;
}

int32_t OpenFileForReading(const std::string& path, TFileHandle& file) {
    return Open(path, GENERIC_READ, OPEN_EXISTING, file);
}

int32_t CreateFileForWriting(const std::string& path, TFileHandle& file) {
    return Open(path, GENERIC_WRITE, CREATE_ALWAYS, file);
}

int32_t ReadFile(TFileHandle file, char* buffer, std::size_t size, std::size_t& read) {
    constexpr std::size_t MaxChunk = 1u << 30;
    DWORD got = 0;
    if (!::ReadFile(file, buffer, static_cast<DWORD>(size < MaxChunk ? size : MaxChunk), &got,
                    nullptr))
        return LastError();
    read = got;
    return 0;
}

int32_t WriteFile(TFileHandle file, const char* data, std::size_t size) {
    constexpr std::size_t MaxChunk = 1u << 30;
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, data, static_cast<DWORD>(size < MaxChunk ? size : MaxChunk),
                         &written, nullptr))
            return LastError();
        data += written;
        size -= written;
    }
    return 0;
}

int32_t CloseFile(TFileHandle file) {
    return CloseHandle(file) ? 0 : LastError();
}

int32_t CreateNewFileForWriting(const std::string& path, TFileHandle& file) {
    // CREATE_NEW fails on any name that is there, a link's included.
    return Open(path, GENERIC_WRITE, CREATE_NEW, file);
}

int32_t FlushFileToDisk(TFileHandle file) {
    return FlushFileBuffers(file) ? 0 : LastError();
}

int32_t FlushNamedFileToDisk(const std::string& path) {
    // The link itself is opened, never what it leads to, and refused.
    const HANDLE file =
        CreateFileW(WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    BY_HANDLE_FILE_INFORMATION information{};
    int32_t code = 0;
    if (!GetFileInformationByHandle(file, &information))
        code = LastError();
    else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        code = ERROR_ACCESS_DENIED;
    else
        code = FlushFileToDisk(file);
    CloseHandle(file);
    return code;
}

int32_t PutFileInPlaceKeeping(const std::string& from, const std::string& to,
                              const std::string& previous, bool& kept) {
    const std::wstring target = WideText(to), aside = WideText(previous);
    // A folder in the file's place is neither replaced nor moved.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ERROR_ACCESS_DENIED;
    kept = MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!kept && GetLastError() != ERROR_FILE_NOT_FOUND) return LastError();
    if (MoveFileExW(WideText(from).c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const int32_t code = LastError();
    if (kept) MoveFileExW(aside.c_str(), target.c_str(), 0); // back as it was
    return code;
}

int32_t PutFileInPlace(const std::string& from, const std::string& to) {
    return MoveFileExW(WideText(from).c_str(), WideText(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
}

int32_t PutFileInPlaceUnlessTaken(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any name that is there.
    if (MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NameTaken : LastError();
}

int32_t RemoveFile(const std::string& path) {
    return DeleteFileW(WideText(path).c_str()) ? 0 : LastError();
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::vector<std::string> FileNamesWrittenBefore(const std::string& folder, TFileTime moment) {
    // FILETIME counts tenths of a microsecond from 1601, the clock seconds from 1970.
    constexpr int64_t From1601To1970 = 116444736000000000;
    std::vector<std::string> names;
    std::wstring pattern = WideText(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW((pattern + L"*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
            0)
            continue;
        const int64_t ticks = (int64_t{found.ftLastWriteTime.dwHighDateTime} << 32 |
                               found.ftLastWriteTime.dwLowDateTime) -
                              From1601To1970;
        const auto written = TFileTime(std::chrono::duration_cast<TFileTime::duration>(
            std::chrono::duration<int64_t, std::ratio<1, 10000000>>(ticks)));
        if (written < moment) names.push_back(Utf8Text(found.cFileName));
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return names;
}

std::vector<std::string> PlainFileNames(const std::string& folder) {
    // The listing gives each entry's kind and time: nothing more to look at.
    return FileNamesWrittenBefore(folder, TFileTime::max());
}

std::size_t PathLength(const std::string& path) {
    return WideText(path).size();
}

std::string ScriptPathText(const std::string& path) {
    const std::wstring wide = WideText(path);
    if (std::optional<std::string> ansi = AnsiText(wide)) return *ansi;
    // Every folder of a long name may have a short one (C:\Users\JOS~1\),
    // which is plain ASCII.
    std::wstring shortPath(wide.size() + 1, L'\0');
    for (;;) {
        const DWORD length =
            GetShortPathNameW(wide.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
        if (length == 0) {
            const DWORD error = GetLastError();
            // Not there: creating the plot data file in it fails first, and
            // says so.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return path;
            break;
        }
        if (length < shortPath.size()) {
            shortPath.resize(length);
            if (std::optional<std::string> ansi = AnsiText(shortPath)) return *ansi;
            break;
        }
        shortPath.resize(length);
    }
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    const std::string character = FirstBeyondAnsi(wide);
    throw TCodePageError(shown, character, GetACP(), {path, 0, character});
}

} // namespace geninst::platform
