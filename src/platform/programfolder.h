// The running program's folder, and which program folder a user works in. A program folder the user
// may write to (a build tree, an install under the user's home) is used as it is. An installed one
// that the user cannot write to (a system-wide install), or one that belongs to a package (never
// written, not even by root), stands for a per-user program folder, $XDG_DATA_HOME/geninst/ (by
// default
// ~/.local/share/geninst/), laid out on first use from the installed one.
#pragma once

#include "platform/host.h"

#include <string>

namespace geninst {

// The folder of the running executable, ending in PathSeparator.
std::string ExecutableFolder();

struct TProgramFolderChoice {
    std::string Folder;  // ending in PathSeparator
    bool Made = false;   // the per-user folder was laid out just now
    std::string Problem; // why the per-user folder could not be made, if it could not
};

// $XDG_DATA_HOME/geninst/, or ~/.local/share/geninst/ when XDG_DATA_HOME is
// unset, empty or relative; empty when there is no home either.
std::string PerUserProgramFolder();

// Whether this build's installed program folder belongs to a package (the
// build option GENINST_READ_ONLY_PROGRAM_FOLDER, which the package's
// preset sets).
bool ProgramFolderBelongsToPackage();

// Gives the folder `from` the name `to` unless something has that name:
// renameat2 with RENAME_NOREPLACE. Returns 0, or -1 with errno set (EEXIST
// when the name is taken; EINVAL or ENOSYS where the file system or the
// system cannot do it).
using TRenameNoReplace = int (*)(const char* from, const char* to);
int RenameNoReplace(const char* from, const char* to);

// The folder of the running program when the user may write to it and it
// does not belong to a package, else the per-user folder. A per-user folder
// that exists in any form is used as it is found; one that does not is laid
// out: copies of the installed samples in Data/ and Solution/ (a sample that
// is not installed is left out), an empty tmp/, and gnuplot/bin/wgnuplot as a
// link to the installed front end. Nothing under the installed folder is
// written. Tests stand in for `renameNoReplace`, to play a file system
// without it or another start that takes the name first.
TProgramFolderChoice ChooseProgramFolder(const std::string& installedFolder = ExecutableFolder(),
                                         bool belongsToPackage = ProgramFolderBelongsToPackage(),
                                         TRenameNoReplace renameNoReplace = RenameNoReplace);

// Why the per-user folder of `choice` cannot be used, as a start says it
// (after "<program>: " on a command line); empty when it can.
std::string ProgramFolderProblemText(const TProgramFolderChoice& choice);

// Why `folder`, given to work in, may not be the program folder: it is the
// installed one and that belongs to a package, whose files nobody writes,
// not even root. Says which folder is the user's own; empty when `folder`
// may be used.
std::string PackageFolderProblem(const std::string& folder,
                                 const std::string& installedFolder = ExecutableFolder(),
                                 bool belongsToPackage = ProgramFolderBelongsToPackage());

// ChooseProgramFolder for a command line, from `installedFolder`: adds to
// `messages` the line "<program>: ..." that says the per-user folder was made
// and where, or why it could not be.
std::string ChooseProgramFolderTelling(const char* program, const std::string& installedFolder,
                                       std::string& messages);

} // namespace geninst
