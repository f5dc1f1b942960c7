// What the plot commands of the command line share beyond the plot itself:
// the lock that makes them run one after the other in a program folder, and
// the copies of their pictures under names of the caller's choice.
#pragma once

#include "platform/filelock.h"

#include <chrono>
#include <functional>
#include <string>

namespace geninst {

// Held from the first file a plot command writes to its last picture
// copied: tmp/plot.lock, which stays in the folder.
class TPlotLock {
public:
    // Waits for the lock as long as another command holds it, calling
    // `onLongWait` once when the wait lasts longer than `patience`. Without
    // a lock file (Fault() says why) nothing is locked and nothing waits:
    // with no tmp folder the command then fails on its first file as it
    // would without the lock; what else keeps the lock from being had is
    // for the caller to say, or to refuse.
    TPlotLock(const std::string& programFolder, const std::function<void()>& onLongWait,
              std::chrono::milliseconds patience = std::chrono::minutes(1));

    bool Held() const { return File_.IsOpen(); }
    platform::TLockFileFault Fault() const { return File_.Fault(); }
    // The system's words for CannotMake and CannotOpen.
    const std::string& Reason() const { return File_.Reason(); }

    static std::string PathIn(const std::string& programFolder);

private:
    platform::TFileLock File_;
};

// What gnuplot left of a picture that it was to write.
enum class TPictureState { Written, Missing, Empty, Earlier, Cut };

// The state of `picture`, judged against `script`: the plot script that the
// command wrote just before it started gnuplot, whose time of writing stands
// for the plot's start. A picture older than it is one of an earlier plot;
// one whose last record is not its format's end (EMF, PNG, GIF, by its
// extension) was cut short, as when the disk fills up under gnuplot.
TPictureState PictureState(const std::string& picture, const std::string& script);

// Copies the file `from` to `to`, making the folders on the way; the copy
// is written beside `to` and then put in its place.
void CopyPicture(const std::string& from, const std::string& to);

} // namespace geninst
