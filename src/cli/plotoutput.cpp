/*
 * Settles two things for a plot command: whether it may use the program folder now, and where its
 * picture copies go. LockPlots runs before the command writes its first plot file, and the lock
 * lasts as long as the object it returns. The lock's Fault() then picks one of three ends: go on,
 * go on after a warning, or null once the reason has been said on the message stream.
 * OutputPrefixOf takes no part in the locking and answers a bad prefix with TUsageError.
 */
#include "cli/plotoutput.h"

#include "cli/command.h"
#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"

namespace geninst::cli {

namespace {

using platform::TLockFileFault;

// What has the lock file's name, when it is not a file.
const char* ThingInPlace(TLockFileFault fault) {
    // LockPlots calls this from its own default case, so None, NoFolder, CannotMake and CannotOpen
    // do not arrive here.
    switch (fault) {
    case TLockFileFault::Folder:
        return "a folder";
    case TLockFileFault::Link:
#ifdef _WIN32
        return "a link (a reparse point)";
#else
        return "a symbolic link";
#endif
    case TLockFileFault::Pipe:
        return "a named pipe (FIFO)";
    default:
        return "a device or a socket";
    }
}

} // namespace

std::unique_ptr<TPlotLock> LockPlots(const TCommandLineHost& host) {
    const std::string folder = host.ProgramFolder();
    auto lock = std::make_unique<TPlotLock>(folder, [&] {
        SayProblem(host.Err(), "waiting for another plot command in " + folder +
                                   " to end (it holds " + TPlotLock::PathIn(folder) + ")");
    });
    const std::string path = PrintedPath(TPlotLock::PathIn(folder));
    switch (lock->Fault()) {
    case TLockFileFault::None:
    case TLockFileFault::NoFolder: // the command's first file fails and says why
        // NoFolder returns the object too: TPlotCommand::Run takes null as a failure already
        // explained, and would end here without saying why.
        return lock;
    case TLockFileFault::CannotMake:
        SayProblem(host.Err(), "warning: cannot make the plot commands' lock file " + path + " (" +
                                   lock->Reason() +
                                   "), so this plot runs without it: a plot command started "
                                   "meanwhile in the same program folder may write over its files");
        return lock;
    case TLockFileFault::CannotOpen:
        SayProblem(host.Err(), "cannot open the plot commands' lock file " + path + " (" +
                                   lock->Reason() +
                                   "): let every user of the program folder read it, or remove "
                                   "it, then plot again");
        return nullptr;
    default:
        // Followed, it would lock something else, or never return.
        SayProblem(host.Err(), path + " is " + ThingInPlace(lock->Fault()) +
                                   ", where the plot commands keep their lock file: remove it, "
                                   "then plot again");
        return nullptr;
    }
}

std::string OutputPrefixOf(const std::string& prefix) {
    // A backslash separates folders only where it is the system's separator; elsewhere it can be
    // part of a file's name.
    const std::size_t slash = prefix.find_last_of(PathSeparator == '/' ? "/" : "/\\");
    // "figures/h1" leaves "h1" and passes, "figures/" leaves an empty name and is refused; without
    // a separator the whole prefix is the name.
    const std::string name = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name == "." || name == "..")
        throw TUsageError{"--output takes the pictures' path without extension, such as "
                          "figures/h1, not the folder '" +
                          prefix + "'"};
    return ShownPath(AbsolutePath(prefix));
}

} // namespace geninst::cli
