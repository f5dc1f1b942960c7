// The order in which a pending file reaches the disk, seen at the system's
// calls: its bytes written, then flushed to the disk, and only then renamed
// onto the target (on Windows, the rename itself written through). This
// program defines the calls itself, so that the platform layer's calls
// reach them first; they record the call and hand it on to the system.
#include "textfiles/pendingfile.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/text.h"

#include <windows.h>

#include <map>
#else
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

// The calls made while a test records, each as "call path [more]".
std::vector<std::string>* Recorded = nullptr;

void Record(const std::string& call) {
    std::vector<std::string>* recorded = Recorded;
    Recorded = nullptr; // what recording itself calls is not recorded
    recorded->push_back(call);
    Recorded = recorded;
}

} // namespace

#ifdef _WIN32

namespace {

// The names of the files opened while a test records.
std::map<HANDLE, std::string> Opened;

template <typename TCall> TCall Kernel32(const char* name) {
    return reinterpret_cast<TCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

} // namespace

extern "C" {

HANDLE WINAPI SpyCreateFileW(LPCWSTR name, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD attributes,
                             HANDLE templateFile) {
    static const auto next = Kernel32<decltype(&SpyCreateFileW)>("CreateFileW");
    const HANDLE file = next(name, access, share, security, disposition, attributes, templateFile);
    if (Recorded && file != INVALID_HANDLE_VALUE) Opened[file] = platform::Utf8Text(name);
    return file;
}

BOOL WINAPI SpyWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                         LPOVERLAPPED overlapped) {
    static const auto next = Kernel32<decltype(&SpyWriteFile)>("WriteFile");
    if (Recorded) Record("write " + Opened[file]);
    return next(file, data, size, written, overlapped);
}

BOOL WINAPI SpyFlushFileBuffers(HANDLE file) {
    static const auto next = Kernel32<decltype(&SpyFlushFileBuffers)>("FlushFileBuffers");
    if (Recorded) Record("flush " + Opened[file]);
    return next(file);
}

BOOL WINAPI SpyMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    static const auto next = Kernel32<decltype(&SpyMoveFileExW)>("MoveFileExW");
    if (Recorded)
        Record("rename " + platform::Utf8Text(from) + " " + platform::Utf8Text(to) +
               ((flags & MOVEFILE_WRITE_THROUGH) != 0 ? " written through" : ""));
    return next(from, to, flags);
}

// The entries of the import table that the platform layer calls through:
// defined here, they stand for kernel32's.
decltype(&SpyCreateFileW) __imp_CreateFileW = SpyCreateFileW;
decltype(&SpyWriteFile) __imp_WriteFile = SpyWriteFile;
decltype(&SpyFlushFileBuffers) __imp_FlushFileBuffers = SpyFlushFileBuffers;
decltype(&SpyMoveFileExW) __imp_MoveFileExW = SpyMoveFileExW;

} // extern "C"

#else

namespace {

template <typename TCall> TCall Next(const char* name) {
    return reinterpret_cast<TCall>(dlsym(RTLD_NEXT, name));
}

std::string PathOfDescriptor(int descriptor) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "?";
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (Recorded) Record("write " + PathOfDescriptor(descriptor));
    return next(descriptor, data, size);
}

extern "C" int fsync(int descriptor) {
    static const auto next = Next<int (*)(int)>("fsync");
    if (Recorded) Record("flush " + PathOfDescriptor(descriptor));
    return next(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (Recorded) Record(std::string("rename ") + from + " " + to);
    return next(from, to);
}

#endif

namespace {

// The steps of the file `path`, each once however often it came in a row:
// "write", "flush", "rename TO".
std::vector<std::string> StepsOf(const std::vector<std::string>& calls, const std::string& path) {
    std::vector<std::string> steps;
    for (const std::string& call : calls) {
        const std::size_t blank = call.find(' ');
        const std::string name = call.substr(0, blank), rest = call.substr(blank + 1);
        std::string step;
        if (rest == path)
            step = name;
        else if (rest.starts_with(path + " "))
            step = name + " " + rest.substr(path.size() + 1);
        if (!step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    }
    return steps;
}

} // namespace

TEST(PendingFileOrder, WrittenAndFlushedToTheDiskBeforeItIsPutInPlace) {
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", "old\r\n");
    const std::string target = host.PathOf("Solution/Solution.txt");
#ifdef _WIN32
    const std::string renamed = "rename " + target + " written through";
#else
    const std::string renamed = "rename " + target;
#endif
    std::vector<std::string> calls;
    std::string path;
    Recorded = &calls;
    {
        TPendingFile pending(target);
        path = pending.Path();
        pending.File().WriteLine("0 0"); // held in the file's buffer until then
        pending.PutInPlace(target + ".previous");
    }
    Recorded = nullptr;
    EXPECT_EQ(StepsOf(calls, path), (std::vector<std::string>{"write", "flush", renamed}))
        << ::testing::PrintToString(calls);
    EXPECT_EQ(host.ReadFile("Solution/Solution.txt"), "0 0\r\n");
}
