// A file written under a name of its own beside its target and put in its
// place once complete, so that a failure leaves the target as it was.
#pragma once

#include "platform/file.h"
#include "textfiles/failures.h"

#include <string>

namespace geninst {

// Removes the file being written unless it was put in place.
class TPendingFile {
public:
    explicit TPendingFile(std::string path) : Path_(std::move(path)) {}
    ~TPendingFile() {
        if (!Placed_) platform::RemoveFile(Path_); // it may never have been made
    }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    const std::string& Path() const { return Path_; }
    void PutInPlace(const std::string& target) {
        if (const int32_t code = platform::PutFileInPlace(Path_, target)) throw TIOError(code);
        Placed_ = true;
    }

private:
    std::string Path_;
    bool Placed_ = false;
};

} // namespace geninst
