/*
 * Makes the plot commands of a program folder take turns, and judges and copies the pictures
 * gnuplot leaves. PictureState goes from the cheap questions, existence, size and time, to
 * EndsWhole, which reads the whole file. The lock and the picture functions share no state; their
 * caller sets the order.
 */
#include "plot/plotfiles.h"

#include "base/failures.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "textfiles/pendingfile.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>

namespace geninst {

TPlotLock::TPlotLock(const std::string& programFolder, const std::function<void()>& onLongWait,
                     std::chrono::milliseconds patience)
    : File_(PathIn(programFolder)) {
    // A lock file that could not be opened also ends the constructor here, with Held() false.
    if (!File_.IsOpen() || File_.TryLock()) return;
    // Asked again and again until the patience is spent, then waited for.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    // Lock() gives no chance to call onLongWait while it blocks, so the patience is spent on
    // separate tries.
    while (std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (File_.TryLock()) return;
    }
    onLongWait();
    File_.Lock();
}

std::string TPlotLock::PathIn(const std::string& programFolder) {
    return platform::TProgramFolder(programFolder).Tmp() + "plot.lock";
}

namespace {

// Whether the file's last bytes are the end its format puts last: a PNG's
// IEND chunk, a GIF's trailer byte, an EMF's EOF record (its size repeated
// in its last four bytes). Other extensions are taken as they are.
bool EndsWhole(const std::string& picture) {
    const std::string_view extension =
        std::string_view(picture).substr(std::min(picture.size(), picture.rfind('.')));
    constexpr std::size_t Kept = 64;
    char tail[Kept];
    std::size_t size = 0;
    platform::TOwnedFile file;
    if (platform::OpenFileForReading(picture, file) != 0) return false;
    char buffer[64 * 1024];
    bool read = true;
    for (std::size_t got = 1; got > 0;) {
        if (platform::ReadFile(file.Handle(), buffer, sizeof buffer, got) != 0) {
            read = false;
            break;
        }
        if (got >= Kept) {
            std::memcpy(tail, buffer + got - Kept, Kept);
            size = Kept;
        } else if (got > 0) {
            // A short read moves older bytes down to make room: with 64 kept and 10 new, the last
            // 54 go to the front and the 10 follow. The two ranges may overlap, hence memmove.
            const std::size_t keep = std::min(size, Kept - got);
            std::memmove(tail, tail + size - keep, keep);
            std::memcpy(tail + keep, buffer, got);
            size = keep + got;
        }
    }
    file.Close();
    if (!read) return false;
    const auto word = [&](std::size_t from) { // little-endian, from the tail's start
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value =
                value << 8 | static_cast<unsigned char>(tail[from + static_cast<std::size_t>(i)]);
        return value;
    };
    if (extension == ".png") {
        constexpr char End[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
        return size >= 12 && std::memcmp(tail + size - 12, End, 12) == 0;
    }
    if (extension == ".gif") return size >= 1 && tail[size - 1] == 0x3B;
    if (extension == ".emf") {
        constexpr uint32_t EndOfFile = 14; // EMR_EOF
        if (size < 20) return false;
        // The size comes from the file, so it is bounded before it serves as an offset: above
        // `size`, word() would read outside the tail. With 64 bytes kept and a record of 20, the
        // type is read at 44.
        const uint32_t record = word(size - 4);
        return record >= 20 && record <= size && word(size - record) == EndOfFile &&
               word(size - record + 4) == record;
    }
    return true;
}

} // namespace

TPictureState PictureState(const std::string& picture, const std::string& script) {
    if (!platform::IsPlainFile(picture)) return TPictureState::Missing;
    std::uintmax_t size = 0;
    if (!platform::FileSize(picture, size)) return TPictureState::Missing;
    if (size == 0) return TPictureState::Empty;
    // Both times come from the same file system's clock.
    platform::TFileTime written;
    if (!platform::FileWriteTime(picture, written)) return TPictureState::Written;
    platform::TFileTime started;
    // Equal times do not make a picture Earlier. If the script's time cannot be read, the
    // picture's end decides.
    if (platform::FileWriteTime(script, started) && written < started)
        return TPictureState::Earlier;
    return EndsWhole(picture) ? TPictureState::Written : TPictureState::Cut;
}

void CopyPicture(const std::string& from, const std::string& to) {
    // The folders must exist before the pending file is created beside `to`.
    MakeFoldersFor(to);
    TPendingFile copy(to);
    copy.CopyFrom(from);
    copy.PutInPlace();
}

} // namespace geninst
