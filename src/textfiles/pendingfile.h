// A file written beside the one it replaces and put in its place once it is
// whole and on the disk, with the replaced one kept: a failure on the way
// leaves the old file as it was and nothing of the new one.
#pragma once

#include "textfiles/textfile.h"

#include <optional>
#include <string>

namespace geninst {

class TPendingFile {
public:
    // Creates the new file beside `target`, under a name of its own
    // (TTextFile::OpenNewBeside).
    explicit TPendingFile(std::string target);
    ~TPendingFile(); // removes the new file unless it was put in place
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // The new file, open for writing.
    TTextFile& File() { return *File_; }
    // Writes the new file through to the disk, closes it and puts it in the
    // place of the target. What was there is kept as `previous`, which it
    // replaces; returns whether anything was there.
    bool PutInPlace(const std::string& previous);

private:
    std::string Target_;
    std::optional<TTextFile> File_;
    std::string Path_; // the new file's
    bool Placed_ = false;
};

} // namespace geninst
