// The order in which a pending file reaches the disk, seen at the system's
// calls: its bytes written, then flushed to the disk, and only then renamed
// onto the target. This program defines the calls itself (the platform
// layer's calls resolve to them), records them, and hands them on to the C
// library.
#include "textfiles/pendingfile.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

// The calls made while a test records, each as "call path [path]".
std::vector<std::string>* Recorded = nullptr;

template <typename TCall> TCall Next(const char* name) {
    return reinterpret_cast<TCall>(dlsym(RTLD_NEXT, name));
}

std::string PathOfDescriptor(int descriptor) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "?";
}

void Record(const std::string& call) {
    std::vector<std::string>* recorded = Recorded;
    Recorded = nullptr; // what recording itself calls is not recorded
    recorded->push_back(call);
    Recorded = recorded;
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (Recorded) Record("write " + PathOfDescriptor(descriptor));
    return next(descriptor, data, size);
}

extern "C" int fsync(int descriptor) {
    static const auto next = Next<int (*)(int)>("fsync");
    if (Recorded) Record("fsync " + PathOfDescriptor(descriptor));
    return next(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (Recorded) Record(std::string("rename ") + from + " " + to);
    return next(from, to);
}

namespace {

// The steps of the file `path`, each once however often it came in a row:
// "write", "fsync", "rename TO".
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
    std::vector<std::string> calls;
    std::string path;
    {
        TPendingFile pending(target);
        path = pending.File().Path();
        pending.File().WriteLine("0 0"); // held in the file's buffer until then
        Recorded = &calls;
        pending.PutInPlace(target + ".previous");
        Recorded = nullptr;
    }
    EXPECT_EQ(StepsOf(calls, path),
              (std::vector<std::string>{"write", "fsync", "rename " + target}))
        << ::testing::PrintToString(calls);
    EXPECT_EQ(host.ReadFile("Solution/Solution.txt"), "0 0\r\n");
}
