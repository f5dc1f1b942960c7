// Faults of the disk, put between the program and the system's own calls in
// the test program that links them (disk_faults.cpp of its system): writes
// that fail as on a full disk, a record of the calls that bring a file to
// the disk and put it in place, and a kill just before a file is put in
// place. Paths are compared after their links are resolved.
#pragma once

#include <string>
#include <vector>

namespace geninst::testing {

// Whether the faults are there: the POSIX calls are taken over by the test
// program's own; on Windows they are taken over only where a test says so.
#ifdef _WIN32
inline constexpr bool DiskFaults = false;
#else
inline constexpr bool DiskFaults = true;
#endif

// From now on, each write to a file whose path begins with `prefix` fails
// as on a full disk (ENOSPC), until EmptyDiskAt(prefix).
void FillDiskAt(const std::string& prefix);
void EmptyDiskAt(const std::string& prefix);

// A full disk at `prefix` for the life of the object.
class TFullDisk {
public:
    explicit TFullDisk(std::string prefix) : Prefix_(std::move(prefix)) { FillDiskAt(Prefix_); }
    ~TFullDisk() { EmptyDiskAt(Prefix_); }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

private:
    std::string Prefix_;
};

// The calls that bring files whose path begins with `prefix` to the disk,
// in their order, for the life of the object: "write PATH" (once for a row
// of writes), "flush PATH", "link FROM TO", "rename FROM TO", each path
// with `prefix` as given in front.
class TDiskCalls {
public:
    explicit TDiskCalls(const std::string& prefix);
    ~TDiskCalls();
    TDiskCalls(const TDiskCalls&) = delete;
    TDiskCalls& operator=(const TDiskCalls&) = delete;

    std::vector<std::string> Calls() const;
};

// Kills the process (SIGKILL, as kill -9 does) at the first call that would
// put a file in place at a path beginning with `prefix` (a rename or a link
// onto it): for a child process whose writer is stopped there.
void KillBeforePlacingAt(const std::string& prefix);

} // namespace geninst::testing
