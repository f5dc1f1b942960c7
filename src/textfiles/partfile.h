// A file written under a name of its own beside its target and put in its
// place once complete, so that a failure leaves the target as it was.
#pragma once

#include "base/failures.h"
#include "platform/file.h"

#include <string>

namespace geninst {

// Removes the file being written unless it was put in place.
class TPartFile {
public:
    explicit TPartFile(std::string path) : Path_(std::move(path)) {}
    ~TPartFile() {
        if (!Placed_) platform::RemoveFile(Path_); // it may never have been made
    }
    TPartFile(const TPartFile&) = delete;
    TPartFile& operator=(const TPartFile&) = delete;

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
