#include "platform/programfolder.h"

#include "platform/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace geninst {

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return "./";
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}
namespace {

constexpr const char* FolderName = "geninst";

// What went wrong while laying out the per-user folder: the path and errno.
struct TLayoutError {
    std::string Path;
    int Error;
};

std::string Reason(const TLayoutError& error) {
    return error.Path + ": " + std::strerror(error.Error);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(geteuid());
        entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// The missing folders of `path`, made private as the XDG base folders are.
void MakeParents(const std::string& path) {
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) throw TLayoutError{part, errno};
        if (end == std::string::npos) return;
    }
}

// Copies an installed sample into the new folder; a sample that is not
// installed is left out.
void CopyInstalledSample(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (errno == ENOENT) return;
        throw TLayoutError{from, errno};
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        close(in);
        throw TLayoutError{to, error};
    }
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            break;
        }
        for (ssize_t done = 0; done < got && !error;) {
            const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR) error = errno;
            if (put > 0) done += put;
        }
        if (error) break;
    }
    close(in);
    if (close(out) != 0 && !error) error = errno;
    if (error) throw TLayoutError{to, error};
}

// The steps of laying out a folder that is new and nobody else's: each
// makes what it names, and any failure ends the layout.
class TNewFolderLayout final : public platform::TProgramFolderLayout {
public:
    void MakeFolder(const std::string& folder) override {
        if (mkdir(folder.c_str(), 0777) != 0) throw TLayoutError{folder, errno};
    }
    void CopySample(const std::string& from, const std::string& to) override {
        CopyInstalledSample(from, to);
    }
    void LinkFrontEnd(const std::string& from, const std::string& to) override {
        if (symlink(from.c_str(), to.c_str()) != 0) throw TLayoutError{to, errno};
    }
};

// Gives the laid-out folder `temporary` the name `folder`, never replacing
// what has that name (another start of the program, or anything else, may
// have taken it meanwhile); false when the name was taken.
bool GiveName(const std::string& temporary, const std::string& folder,
              TRenameNoReplace renameNoReplace) {
    if (renameNoReplace(temporary.c_str(), folder.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) throw TLayoutError{folder, errno};
    // Network and FUSE file systems may not rename so: mkdir takes the name,
    // failing where anything has it, and the parts are moved into the new
    // folder, which nothing else writes into (a found folder is used as it
    // is, and no command creates folders).
    if (mkdir(folder.c_str(), 0777) != 0) {
        if (errno == EEXIST) return false;
        throw TLayoutError{folder, errno};
    }
    for (const char* part : platform::TProgramFolder::TopFolderNames) {
        const std::string to = folder + "/" + part;
        if (std::rename((temporary + "/" + part).c_str(), to.c_str()) != 0)
            throw TLayoutError{to, errno};
    }
    rmdir(temporary.c_str());
    return true;
}

// Lays out the folder under a temporary name beside it, then gives it its
// name: in one step where the file system can, so that the folder appears
// whole or not at all.
bool LayOut(const std::string& installed, const std::string& folder,
            TRenameNoReplace renameNoReplace) {
    const std::string parent = folder.substr(0, folder.rfind('/'));
    MakeParents(parent);
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = parent + "/." + FolderName + ".new-" + std::to_string(getpid()) + "-" +
                    std::to_string(attempt);
        if (mkdir(temporary.c_str(), 0777) == 0) break;
        if (errno != EEXIST || attempt == 99) throw TLayoutError{temporary, errno};
    }
    try {
        TNewFolderLayout layout;
        platform::LayOutProgramFolder(platform::TProgramFolder(installed),
                                      platform::TProgramFolder(temporary + "/"), layout);
        if (!GiveName(temporary, folder, renameNoReplace)) {
            std::error_code ignored;
            std::filesystem::remove_all(temporary, ignored);
            return false;
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
        throw;
    }
    return true;
}

} // namespace

int RenameNoReplace(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::string PerUserProgramFolder() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        base = WithoutTrailingSlashes(data);
    else if (const std::string home = HomeFolder(); !home.empty())
        base = WithoutTrailingSlashes(home) + "/.local/share";
    else
        return {};
    if (base == "/") base.clear();
    return base + "/" + FolderName + "/";
}

bool ProgramFolderBelongsToPackage() {
#ifdef GENINST_READ_ONLY_PROGRAM_FOLDER
    return true;
#else
    return false;
#endif
}

TProgramFolderChoice ChooseProgramFolder(const std::string& installedFolder, bool belongsToPackage,
                                         TRenameNoReplace renameNoReplace) {
    // Root may write anywhere; a package's folder is still not for data.
    if (!belongsToPackage && faccessat(AT_FDCWD, installedFolder.c_str(), W_OK, AT_EACCESS) == 0)
        return {installedFolder, false, {}};
    const std::string perUser = PerUserProgramFolder();
    if (perUser.empty()) return {installedFolder, false, "no home folder (HOME is not set)"};
    const std::string folder = WithoutTrailingSlashes(perUser);
    try {
        struct stat status {};
        if (lstat(folder.c_str(), &status) != 0) {
            if (errno != ENOENT) throw TLayoutError{folder, errno};
            const bool made = LayOut(installedFolder, folder, renameNoReplace);
            return {perUser, made, {}};
        }
        // What stands there is taken as the user left it when it is a folder
        // of the user's own, or a link to one; nothing else is followed or
        // replaced.
        const bool link = S_ISLNK(status.st_mode);
        if (stat(folder.c_str(), &status) != 0) {
            if (link && errno == ENOENT)
                return {installedFolder, false, folder + ": a link to a folder that is not there"};
            throw TLayoutError{folder, errno};
        }
        if (!S_ISDIR(status.st_mode)) throw TLayoutError{folder, ENOTDIR};
        if (status.st_uid != geteuid())
            return {installedFolder, false, folder + ": the folder belongs to another user"};
        return {perUser, false, {}};
    } catch (const TLayoutError& error) {
        return {installedFolder, false, Reason(error)};
    }
}

std::string PackageFolderProblem(const std::string& folder, const std::string& installedFolder,
                                 bool belongsToPackage) {
    std::error_code error;
    if (!belongsToPackage || !std::filesystem::equivalent(folder, installedFolder, error))
        return {};
    const std::string perUser = PerUserProgramFolder();
    return folder + " is the package's program folder, which is never written: work in your own" +
           (perUser.empty() ? std::string(" (give --folder a folder of yours)")
                            : ", " + perUser + ", which is used without --folder");
}

std::string ProgramFolderProblemText(const TProgramFolderChoice& choice) {
    return choice.Problem.empty() ? "" : "cannot use your program folder: " + choice.Problem;
}

std::string ChooseProgramFolderTelling(const char* program, const std::string& installedFolder,
                                       std::string& messages) {
    const TProgramFolderChoice choice = ChooseProgramFolder(installedFolder);
    if (choice.Made)
        messages += std::string(program) + ": made your program folder " + choice.Folder + " (" +
                    installedFolder + " " +
                    (ProgramFolderBelongsToPackage() ? "belongs to the package"
                                                     : "is not writable for you") +
                    ")\n";
    else if (const std::string problem = ProgramFolderProblemText(choice); !problem.empty())
        messages += std::string(program) + ": " + problem + '\n';
    return choice.Folder;
}

} // namespace geninst
