// The disk's faults on a POSIX system: the test program's own write, fsync,
// link and rename stand before the C library's, which they call on.
#include "support/disk_faults.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The one state behind the four calls taken over and the functions of disk_faults.h, its fields
// read and changed under Lock. There is room for a single recording: a second TDiskCalls takes
// over the prefix and empties Calls.
struct TFaults {
    std::mutex Lock;
    std::vector<std::string> Full; // resolved prefixes
    std::string RecordPrefix, RecordShown;
    bool Recording = false;
    std::vector<std::string> Calls;
    std::string KillPrefix;
    bool Killing = false;
};

TFaults& Faults() {
    static TFaults faults;
    return faults;
}

// Whether anything is asked for: otherwise each call goes straight on.
std::atomic<bool> Asked{false};

// The caller holds Lock and calls this after each change of the state. The four calls read Asked
// without the lock, so while nothing is asked for they cost one atomic load more.
void UpdateAsked(const TFaults& faults) {
    Asked = !faults.Full.empty() || faults.Recording || faults.Killing;
}

// RTLD_NEXT looks past this program to the libraries after it and so finds the C library's
// function; calling it by its plain name would come back here without end.
template <typename TFunction> TFunction* Next(const char* name) {
    return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, name));
}

// `path` with its folder's links resolved, the name itself left as it is
// (a link there is the name of the link).
std::string Resolved(const std::string& path) {
    const fs::path given(path);
    std::error_code error;
    // weakly_canonical resolves the part of the folder that exists and keeps the rest, so the path
    // need not exist yet. A bare name is taken in the current folder. A prefix "/tmp/t/" keeps its
    // last slash, its file name being empty, and so does not match "/tmp/t2/a".
    const fs::path folder = fs::weakly_canonical(
        given.parent_path().empty() ? fs::current_path(error) : given.parent_path(), error);
    return error ? path : (folder / given.filename()).string();
}

std::string PathOfDescriptor(int descriptor) {
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    // The kernel gives the file's path with links resolved, fit to compare with resolved prefixes.
    // readlink writes no closing zero, hence the length. On failure the path is empty and begins
    // with no prefix but an empty one.
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// `path` as the record shows it, when it lies under the recorded prefix.
bool Shown(const TFaults& faults, const std::string& path, std::string& shown) {
    if (!faults.Recording || !path.starts_with(faults.RecordPrefix)) return false;
    // With "/tmp/l/" given and "/data/" its resolved form, "/data/a" is shown as "/tmp/l/a", so a
    // test can compare with the paths it used itself.
    shown = faults.RecordShown + path.substr(faults.RecordPrefix.size());
    return true;
}

// Only neighbours are merged: write a, write a, flush a, write a leaves three entries. The caller
// holds Lock.
void Record(TFaults& faults, const std::string& call) {
    if (faults.Calls.empty() || faults.Calls.back() != call) faults.Calls.push_back(call);
}

// Records a rename or link from `from` onto `to`, or kills the process
// there when asked to.
void BeforePlacing(const char* what, const char* from, const char* to) {
    TFaults& faults = Faults();
    const std::string source = Resolved(from), target = Resolved(to);
    std::lock_guard lock(faults.Lock);
    // This comes before the real call, so the target is not yet put in place. SIGKILL cannot be
    // caught: no destructor runs and no buffer is written out.
    if (faults.Killing && target.starts_with(faults.KillPrefix)) kill(getpid(), SIGKILL);
    std::string shownSource, shownTarget;
    // Both ends must lie under the prefix; a file brought in from elsewhere is not recorded.
    if (Shown(faults, source, shownSource) && Shown(faults, target, shownTarget))
        Record(faults, std::string(what) + " " + shownSource + " " + shownTarget);
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    static auto* const next = Next<ssize_t(int, const void*, size_t)>("write");
    if (Asked) {
        TFaults& faults = Faults();
        const std::string path = PathOfDescriptor(descriptor);
        std::lock_guard lock(faults.Lock);
        // The full disk is checked first, so a write refused here neither reaches the file nor
        // enters the record.
        for (const std::string& prefix : faults.Full)
            if (path.starts_with(prefix)) {
                errno = ENOSPC;
                return -1;
            }
        if (std::string shown; Shown(faults, path, shown)) Record(faults, "write " + shown);
    }
    return next(descriptor, data, size);
}

// A full disk does not make this fail; only write looks at Full.
extern "C" int fsync(int descriptor) {
    static auto* const next = Next<int(int)>("fsync");
    if (Asked) {
        TFaults& faults = Faults();
        const std::string path = PathOfDescriptor(descriptor);
        std::lock_guard lock(faults.Lock);
        if (std::string shown; Shown(faults, path, shown)) Record(faults, "flush " + shown);
    }
    return next(descriptor);
}

// noexcept repeats the C library's own declaration of link, which this definition has to match.
extern "C" int link(const char* from, const char* to) noexcept {
    static auto* const next = Next<int(const char*, const char*)>("link");
    if (Asked) BeforePlacing("link", from, to);
    return next(from, to);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto* const next = Next<int(const char*, const char*)>("rename");
    if (Asked) BeforePlacing("rename", from, to);
    return next(from, to);
}

namespace geninst::testing {

void FillDiskAt(const std::string& prefix) {
    TFaults& faults = Faults();
    const std::string resolved = Resolved(prefix);
    std::lock_guard lock(faults.Lock);
    faults.Full.push_back(resolved);
    UpdateAsked(faults);
}

void EmptyDiskAt(const std::string& prefix) {
    TFaults& faults = Faults();
    const std::string resolved = Resolved(prefix);
    std::lock_guard lock(faults.Lock);
    // Removes each equal entry, so one call undoes several FillDiskAt of the same prefix.
    std::erase(faults.Full, resolved);
    UpdateAsked(faults);
}

TDiskCalls::TDiskCalls(const std::string& prefix) {
    TFaults& faults = Faults();
    const std::string resolved = Resolved(prefix);
    std::lock_guard lock(faults.Lock);
    faults.RecordPrefix = resolved;
    faults.RecordShown = prefix;
    faults.Calls.clear();
    faults.Recording = true;
    UpdateAsked(faults);
}

TDiskCalls::~TDiskCalls() {
    TFaults& faults = Faults();
    std::lock_guard lock(faults.Lock);
    faults.Recording = false;
    UpdateAsked(faults);
}

std::vector<std::string> TDiskCalls::Calls() const {
    TFaults& faults = Faults();
    std::lock_guard lock(faults.Lock);
    return faults.Calls;
}

// Nothing here sets Killing back: once asked for, it holds for the rest of the process.
void KillBeforePlacingAt(const std::string& prefix) {
    TFaults& faults = Faults();
    const std::string resolved = Resolved(prefix);
    std::lock_guard lock(faults.Lock);
    faults.KillPrefix = resolved;
    faults.Killing = true;
    UpdateAsked(faults);
}

} // namespace geninst::testing
