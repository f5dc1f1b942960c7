// The plot commands' lock of a program folder and the copies of their
// pictures.
#include "plot/plotfiles.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#ifndef _WIN32
#include "support/child_process.h"

#include <sys/stat.h>
#include <unistd.h>

using geninst::testing::AsUnprivilegedUser;
using geninst::testing::GiveToUnprivilegedUser;
using geninst::testing::TReport;
#endif

using namespace geninst;
using geninst::testing::IOFailureOf;
using geninst::testing::TTestHost;
using geninst::testing::Utf8Path;
using geninst::testing::WaitUntil;
namespace fs = std::filesystem;

// The patience of zero makes the second holder call its callback as soon as it finds the lock
// taken, so the test needs no sleep to catch it waiting. Both flags are atomic because the second
// thread writes them while this one reads them.
TEST(PlotLock, ASecondHolderWaitsAndSaysSoOnceItsPatienceIsSpent) {
    TTestHost host;
    const std::string folder = host.ProgramFolder();
    std::atomic<int> saidWaiting = 0;
    std::atomic<bool> secondHolds = false;
    // Held through a pointer so that the lock can be released in the middle of the test, while the
    // second thread is still blocked in its constructor.
    auto first = std::make_unique<TPlotLock>(folder, [] { FAIL() << "nobody held it"; });
    std::thread second([&] {
        const TPlotLock lock(
            folder, [&] { ++saidWaiting; }, std::chrono::milliseconds(0));
        // Reached only once the constructor has returned, so the flag stays false for as long as
        // the second holder waits.
        secondHolds = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return saidWaiting == 1; }));
    EXPECT_FALSE(secondHolds) << "the first still holds the lock";
    // Must come before the join: the thread cannot end until it gets the lock, and the join would
    // wait for ever.
    first.reset();
    second.join();
    EXPECT_TRUE(secondHolds);
    EXPECT_EQ(saidWaiting, 1) << "said once";
    EXPECT_TRUE(host.Exists("tmp/plot.lock")) << "the lock file stays";
    // Released again: a third takes it at once.
    const TPlotLock third(folder, [] { FAIL() << "the lock was not released"; });
}

// Both locks are alive at once on the same folder, and neither may call its waiting callback. The
// last check shows that taking a lock does not make the missing tmp folder.
TEST(PlotLock, WithoutATmpFolderNothingIsLockedAndNothingWaits) {
    TTestHost host;
    fs::remove_all(Utf8Path(host.PathOf("tmp")));
    const TPlotLock first(host.ProgramFolder(), [] { FAIL(); });
    const TPlotLock second(host.ProgramFolder(), [] { FAIL(); });
    EXPECT_FALSE(host.Exists("tmp"));
}

namespace {

using platform::TLockFileFault;

// Words instead of enum values, so that a failed comparison prints something readable and a fault
// can travel inside a report's text.
std::string FaultName(TLockFileFault fault) {
    switch (fault) {
    case TLockFileFault::None:
        return "none";
    case TLockFileFault::NoFolder:
        return "no folder";
    case TLockFileFault::CannotMake:
        return "cannot make";
    case TLockFileFault::CannotOpen:
        return "cannot open";
    case TLockFileFault::Folder:
        return "folder";
    case TLockFileFault::Link:
        return "link";
    case TLockFileFault::Pipe:
        return "pipe";
    case TLockFileFault::OtherKind:
        return "other kind";
    }
    // Reached only by a value outside the cases above. Without a default label, compilers that
    // check enum switches can point out a fault that was added but not named here.
    return "?";
}

} // namespace

// Each case plants something other than a plain file at the lock's path, tries to lock with no
// patience, and then checks three things: no lock is held, the fault names the kind found, and
// what was planted, or what it points to, is unchanged.
TEST(PlotLock, NothingButAPlainFileAtItsNameIsOpenedFollowedOrLocked) {
    const struct {
        const char* What;
        std::function<void(const TTestHost& host, const std::string& lock)> Plant;
        TLockFileFault Fault;
        std::function<bool(const TTestHost& host)> Untouched;
    } cases[] = {
        {"a folder",
         [](const TTestHost&, const std::string& lock) { fs::create_directory(Utf8Path(lock)); },
         TLockFileFault::Folder,
         [](const TTestHost& host) {
             return fs::is_empty(Utf8Path(host.PathOf("tmp/plot.lock")));
         }},
#ifndef _WIN32
        {"a named pipe",
         [](const TTestHost&, const std::string& lock) { mkfifo(lock.c_str(), 0666); },
         TLockFileFault::Pipe, [](const TTestHost&) { return true; }},
        {"a link to a file",
         [](const TTestHost& host, const std::string& lock) {
             host.WriteFile("elsewhere", "keep");
             fs::create_symlink(host.PathOf("elsewhere"), lock);
         },
         TLockFileFault::Link,
         [](const TTestHost& host) {
             // Locked through the link, it could be held by a program that plots nothing.
             platform::TFileLock target(host.PathOf("elsewhere"));
             // Runs while the plot lock under test still exists, so a lock taken through the link
             // would make this TryLock fail.
             return host.ReadFile("elsewhere") == "keep" && target.TryLock();
         }},
        {"a link to nowhere",
         [](const TTestHost& host, const std::string& lock) {
             // The target does not exist. An open that followed the link and created what it
             // lacked would leave "made" behind, which is what the case looks for.
             fs::create_symlink(host.PathOf("made"), lock);
         },
         TLockFileFault::Link, [](const TTestHost& host) { return !host.Exists("made"); }},
        {"a link to a folder",
         [](const TTestHost& host, const std::string& lock) {
             fs::create_symlink(host.PathOf("Data"), lock);
         },
         TLockFileFault::Link,
         [](const TTestHost& host) { return fs::is_empty(host.PathOf("Data")); }},
#endif
    };
    for (const auto& c : cases) {
        // A fresh program folder for each case, so that nothing planted earlier stands at the
        // lock's path.
        TTestHost host;
        const std::string path = TPlotLock::PathIn(host.ProgramFolder());
        c.Plant(host, path);
        const TPlotLock lock(
            host.ProgramFolder(), [] { FAIL() << "waited"; }, std::chrono::milliseconds(0));
        EXPECT_FALSE(lock.Held()) << c.What;
        EXPECT_EQ(FaultName(lock.Fault()), FaultName(c.Fault)) << c.What;
        EXPECT_TRUE(c.Untouched(host)) << c.What;
    }
}

#ifndef _WIN32
// Permission bits do not stop root, so these cases would prove nothing in a test run as root; the
// attempt is therefore made as an unprivileged user and comes back as a report.
TEST(PlotLock, ForAnUnprivilegedUserAReadOnlyLockFileServesAndAPipeIsNeverWaitedOn) {
    using fs::perms;
    const struct {
        const char* What;
        std::function<void(const TTestHost& host, const std::string& lock)> Plant;
        // The outcome, then its detail: for a held lock, whether a second holder gets in;
        // otherwise the reason that the lock gives.
        TReport Expected;
    } cases[] = {
        {"a lock file that another user made, read only",
         [](const TTestHost& host, const std::string& lock) {
             host.WriteFile("tmp/plot.lock", "");
             // No write bit for anyone, so even the file's owner cannot open it for writing and
             // the lock has to work on a file opened for reading.
             fs::permissions(lock, perms::owner_read | perms::group_read | perms::others_read);
         },
         {"held", "a second holder waits"}},
        // Opened for reading alone, a pipe waits for a writer.
        {"a named pipe that the user may only read",
         [](const TTestHost&, const std::string& lock) { mkfifo(lock.c_str(), 0444); },
         {"not held: pipe", ""}},
        {"no lock file, tmp write-protected",
         [](const TTestHost& host, const std::string&) {
             // Without its write bit the folder can still be searched, but no new file can be made
             // in it. The fault is therefore "cannot make" and not "cannot open".
             fs::permissions(host.PathOf("tmp"), perms::owner_read | perms::owner_exec);
         },
         {"not held: cannot make", "Permission denied"}},
        {"a lock file that the user may neither read nor write",
         [](const TTestHost& host, const std::string& lock) {
             host.WriteFile("tmp/plot.lock", "");
             fs::permissions(lock, perms::none);
         },
         {"not held: cannot open", "Permission denied"}},
    };
    for (const auto& c : cases) {
        TTestHost host;
        const std::string path = TPlotLock::PathIn(host.ProgramFolder());
        c.Plant(host, path);
        // Has to precede the attempt: modes such as owner_read | owner_exec on tmp give rights to
        // the owner alone.
        ASSERT_TRUE(GiveToUnprivilegedUser(host.ProgramFolder()));
        const TReport report = AsUnprivilegedUser([&]() -> TReport {
            alarm(60); // a lock that waits forever ends the child, and fails the case
            const TPlotLock lock(
                host.ProgramFolder(), [] {}, std::chrono::milliseconds(0));
            if (!lock.Held()) return {"not held: " + FaultName(lock.Fault()), lock.Reason()};
            // Tried while the first lock is still held, which shows that the lock really excludes
            // others and was not merely reported as held.
            platform::TFileLock second(path);
            return {"held",
                    second.TryLock() ? "a second holder takes it too" : "a second holder waits"};
        });
        EXPECT_EQ(report, c.Expected) << c.What;
        // Gives tmp its write bit back, without which its entries could not be removed afterwards.
        fs::permissions(host.PathOf("tmp"), perms::owner_all);
    }
}
#endif

TEST(CopyPicture, CopiesIntoFoldersMadeAsNeededAndFailsWithoutAHalfCopy) {
    TTestHost host;
    // The pattern repeats every 251 bytes, a prime, so it never lines up with blocks of a power of
    // two: a block that is lost, repeated or swapped changes the content. For example, byte 35 is
    // 245 and byte 36 is 252 % 251 = 1.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    host.WriteFile("tmp/courbe.png", bytes);
    CopyPicture(host.PathOf("tmp/courbe.png"), host.PathOf("out/figures/h1.png"));
    EXPECT_EQ(host.ReadFile("out/figures/h1.png"), bytes);
    // Five bytes over 200000: a copy that wrote into the old file without cutting it short would
    // keep the old tail.
    host.WriteFile("tmp/courbe.png", "newer");
    CopyPicture(host.PathOf("tmp/courbe.png"), host.PathOf("out/figures/h1.png"));
    EXPECT_EQ(host.ReadFile("out/figures/h1.png"), "newer") << "replaced";

    const auto missing = IOFailureOf(
        [&] { CopyPicture(host.PathOf("tmp/none.png"), host.PathOf("out/figures/h2.png")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Code, io_code::FileNotFound);
    // A missing source is reported under the source's path, whereas the blocked copy below is
    // reported under the target's.
    EXPECT_EQ(missing->Place.Path, host.PathOf("tmp/none.png"));
    // A file where a folder of the copy's path belongs.
    host.WriteFile("out/file", "");
    const auto blocked = IOFailureOf(
        [&] { CopyPicture(host.PathOf("tmp/courbe.png"), host.PathOf("out/file/h1.png")); });
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->Place.Path, host.PathOf("out/file/h1.png"));
    EXPECT_FALSE(host.Exists("out/figures/h2.png"));
    // Counts every entry, so a partial copy left under some other name would show as well; h1.png
    // is the one that belongs there.
    EXPECT_EQ(std::distance(fs::directory_iterator(Utf8Path(host.PathOf("out/figures"))), {}), 1)
        << "no part of a copy is left";
}
