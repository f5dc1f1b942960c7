/*
 * Carries new content from a file beside the target into the target's place. The constructor opens
 * that file, the bytes come through File(), CopyFrom or another program, and each way of putting
 * it in place runs Complete before the platform call that moves it. Placed_ is set only after that
 * call succeeds, and the destructor goes by it.
 */
#include "textfiles/pendingfile.h"

#include "base/failures.h"

#include <utility>

namespace geninst {

void MakeFoldersFor(const std::string& target) {
    platform::MakeFoldersOnTheWayTo(target);
}

TPendingFile::TPendingFile(std::string target) : Target_(std::move(target)) {
    File_.emplace();
    // If this throws, the object was never built, so its destructor does not run.
    Path_ = File_->OpenNewBeside(Target_);
}

TPendingFile::~TPendingFile() {
    if (Placed_) return;
    File_.reset(); // closed first: Windows removes no file that is open
    platform::RemoveFile(Path_);
}

void TPendingFile::CopyFrom(const std::string& from) {
    platform::TOwnedFile source; // closed too when a failure leaves
    if (const int32_t code = platform::OpenFileForReading(from, source))
        throw TIOError(code, {from, 0, {}});
    for (;;) {
        // Read straight into the new file's buffer, which is written out as it fills.
        const std::span<char> free = File_->WriteRoom(TTextFile::DefaultBufferSize / 2);
        std::size_t got = 0;
        if (const int32_t code = platform::ReadFile(source.Handle(), free.data(), free.size(), got))
            throw TIOError(code, {from, 0, {}});
        // Zero bytes without a failure code is the end of the source; an empty source adds
        // nothing.
        if (got == 0) break;
        File_->WroteInRoom(got);
    }
    if (const int32_t code = source.Close()) throw TIOError(code, {from, 0, {}});
}

void TPendingFile::LeaveToAnotherWriter() {
    File_->Close();
}

void TPendingFile::Complete() {
    // No longer Writing after LeaveToAnotherWriter or an earlier Complete, so the flush then goes
    // by name. This lets another placing call follow a PutInPlaceUnlessTaken that returned false.
    if (File_->State() == TTextFile::TState::Writing) {
        File_->FlushToDisk();
        File_->Close();
    } else if (const int32_t code = platform::FlushNamedFileToDisk(Path_)) {
        // Named as it is: another program may have put a link in its place.
        throw TIOError(code, {Path_, 0, {}});
    }
}

void TPendingFile::PutInPlace() {
    Complete();
    if (const int32_t code = platform::PutFileInPlace(Path_, Target_))
        throw TIOError(code, {Target_, 0, {}});
    Placed_ = true;
}

bool TPendingFile::PutInPlace(const std::string& previous) {
    Complete();
    bool kept = false;
    if (const int32_t code = platform::PutFileInPlaceKeeping(Path_, Target_, previous, kept))
        throw TIOError(code, {Target_, 0, {}});
    Placed_ = true;
    return kept;
}

bool TPendingFile::PutInPlaceUnlessTaken() {
    Complete();
    const int32_t code = platform::PutFileInPlaceUnlessTaken(Path_, Target_);
    // Placed_ stays false, so the destructor removes the new file unless a later call places it.
    if (code == platform::NameTaken) return false;
    if (code) throw TIOError(code, {Target_, 0, {}});
    Placed_ = true;
    return true;
}

void RemoveLeftPendingFiles(const std::string& target, platform::TFileTime before) {
    // The folder keeps its separator, so folder + name is a path again: "out/a.txt" splits into
    // "out/" and "a.txt".
    const std::size_t end = target.find_last_of(platform::FolderEnds);
    const std::string folder = end == std::string::npos ? std::string() : target.substr(0, end + 1);
    const std::string fileName = target.substr(folder.size());
    for (const std::string& name :
         platform::FileNamesWrittenBefore(folder.empty() ? "." : folder, before))
        if (TTextFile::IsNameBeside(name, fileName))
            platform::RemoveFile(folder + name); // one that stays is in nobody's way
}

} // namespace geninst
