#include "platform/programfolder.h"

#include "platform/text.h"

#include <windows.h>

namespace geninst {

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return ".\\";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: try again with room
    }
    return platform::Utf8Text(path.substr(0, path.find_last_of(L"\\/") + 1));
}

// On Windows the program folder is the one the user laid out or copied, and
// is used as it is: there is no installed folder standing for another.
std::string PerUserProgramFolder() {
    return {};
}

bool ProgramFolderBelongsToPackage() {
    return false;
}

std::string PackageFolderProblem(const std::string&, const std::string&, bool) {
    return {};
}

TProgramFolderChoice ChooseProgramFolder(const std::string& installedFolder, bool,
                                         TRenameNoReplace) {
    return {installedFolder, false, {}};
}

std::string ChooseProgramFolderTelling(const char*, const std::string& installedFolder,
                                       std::string&) {
    return installedFolder;
}

} // namespace geninst
