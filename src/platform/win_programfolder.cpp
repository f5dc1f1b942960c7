#include "platform/posix_programfolder.h"

namespace geninst {

// On Windows the program folder is the one the user laid out or copied, and
// is used as it is: there is no installed folder standing for another.
std::string PerUserProgramFolder() {
    return {};
}

bool ProgramFolderBelongsToPackage() {
    return false;
}

TProgramFolderChoice ChooseProgramFolder(const std::string& installedFolder, bool,
                                         TRenameNoReplace) {
    return {installedFolder, false, {}};
}

std::string ChooseProgramFolderTelling(const char*) {
    return ExecutableFolder();
}

} // namespace geninst
