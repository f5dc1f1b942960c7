#include "plot/plotfiles.h"

#include "base/failures.h"
#include "platform/host.h"
#include "textfiles/pendingfile.h"

#include <filesystem>
#include <thread>

namespace geninst {

TPlotLock::TPlotLock(const std::string& programFolder, const std::function<void()>& onLongWait,
                     std::chrono::milliseconds patience)
    : File_(PathIn(programFolder)) {
    if (!File_.IsOpen() || File_.TryLock()) return;
    // Asked again and again until the patience is spent, then waited for.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (File_.TryLock()) return;
    }
    onLongWait();
    File_.Lock();
}

std::string TPlotLock::PathIn(const std::string& programFolder) {
    return programFolder + "tmp" + PathSeparator + "plot.lock";
}

TPictureState PictureState(const std::string& picture, const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path path(std::u8string(picture.begin(), picture.end()));
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return TPictureState::Missing;
    const auto size = fs::file_size(path, error);
    if (error) return TPictureState::Missing;
    if (size == 0) return TPictureState::Empty;
    // Both times come from the same file system's clock.
    const auto written = fs::last_write_time(path, error);
    if (error) return TPictureState::Written;
    const auto started =
        fs::last_write_time(fs::path(std::u8string(script.begin(), script.end())), error);
    return !error && written < started ? TPictureState::Earlier : TPictureState::Written;
}

void CopyPicture(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    const fs::path target(std::u8string(to.begin(), to.end()));
    std::error_code ignored; // a folder that could not be made fails the copy below
    fs::create_directories(target.parent_path(), ignored);

    TPendingFile copy(to);
    copy.CopyFrom(from);
    copy.PutInPlace();
}

} // namespace geninst
