// A file written beside the one it replaces and put in its place once it is
// whole and on the disk: until then the old file stays as it was, and a
// failure on the way leaves nothing of the new one. Every file of the
// program's own that replaces another is written so.
#pragma once

#include "platform/file.h"
#include "textfiles/textfile.h"

#include <optional>
#include <string>

namespace geninst {

class TPendingFile {
public:
    // Creates the new file beside `target`, under a name of its own
    // (TTextFile::OpenNewBeside), open for writing.
    explicit TPendingFile(std::string target);
    ~TPendingFile(); // removes the new file unless it was put in place
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // The new file, open for writing; its failures name the target.
    TTextFile& File() { return *File_; }
    // The new file's name.
    const std::string& Path() const { return Path_; }
    // Writes the bytes of the file `from`, as they are, into the new file.
    void CopyFrom(const std::string& from);
    // Closes the new file, for another program to write it by Path(); what
    // that program wrote is written through to the disk when it is put in
    // place.
    void LeaveToAnotherWriter();

    // Writes the new file through to the disk, closes it and puts it in the
    // place of the target, replacing what is there (a link is replaced, not
    // written through).
    void PutInPlace();
    // The same, with what was there kept as `previous`, which it replaces;
    // returns whether anything was there.
    bool PutInPlace(const std::string& previous);
    // The same, only where nothing of the target's name is; returns false
    // when something is, and leaves that as it is.
    bool PutInPlaceUnlessTaken();

private:
    // Writes the new file through to the disk and closes it.
    void Complete();

    std::string Target_;
    std::optional<TTextFile> File_;
    std::string Path_; // the new file's
    bool Placed_ = false;
};

// Makes the missing folders on the way to the file `target`, as every file
// that a user names for the program's output may need; a folder that cannot
// be made is left to fail the writing of the file, which says why.
void MakeFoldersFor(const std::string& target);

// Removes what TPendingFiles of `target` left beside it when their run was
// killed: the files of the names they make (TTextFile::IsNameBeside), last
// written before `before`, the start of the command that asks.
void RemoveLeftPendingFiles(const std::string& target, platform::TFileTime before);

} // namespace geninst
