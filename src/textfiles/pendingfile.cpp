#include "textfiles/pendingfile.h"

namespace geninst {

TPendingFile::TPendingFile(std::string target) : Target_(std::move(target)) {
    File_.emplace();
    File_->OpenNewBeside(Target_);
    Path_ = File_->Path();
}

TPendingFile::~TPendingFile() {
    if (Placed_) return;
    File_.reset(); // closed first: Windows removes no file that is open
    platform::RemoveFile(Path_);
}

bool TPendingFile::PutInPlace(const std::string& previous) {
    File_->FlushToDisk();
    File_->Close();
    bool kept = false;
    if (const int32_t code = platform::PutFileInPlaceKeeping(Path_, Target_, previous, kept))
        throw TIOError(code, {Target_, 0, {}});
    Placed_ = true;
    return kept;
}

} // namespace geninst
