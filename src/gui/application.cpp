/*
 * Start-up helpers for the Qt program: the title comes from the executable's name, a folder
 * problem is told through a zero timer, and on Unix an unset or empty XDG_RUNTIME_DIR gets a
 * checked folder.
 */
#include "gui/application.h"

#include "form/form1text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#if defined(__unix__)
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace geninst {

QString ApplicationTitle(const QString& executablePath) {
    // Goes through QString so that letters beyond ASCII are lowered too.
    const auto lowerCase = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
            .toLower()
            .toStdString();
    };
    return QString::fromStdString(
        ApplicationTitle(QFileInfo(executablePath).fileName().toStdString(), lowerCase));
}

QString ApplicationTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

void TellProgramFolderProblem(const TProgramFolderChoice& choice, THost& host) {
    const std::string text = ProgramFolderProblemText(choice);
    // The text is copied into the lambda, but `host` is held by reference and must outlive the
    // timer.
    if (!text.empty()) QTimer::singleShot(0, [&host, text] { host.ShowMessage(text); });
}

void ProvideRuntimeFolder() {
#if defined(__unix__)
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given && *given) return;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return;
    // Without a passwd entry the number stands in: user 1000 gets "runtime-1000".
    const passwd* user = getpwuid(geteuid());
    const std::string folder =
        (temporary / ("runtime-" + (user ? std::string(user->pw_name) : std::to_string(geteuid()))))
            .string();
    mkdir(folder.c_str(), 0700); // or it is there already
    struct stat info {};
    // lstat, unlike stat, does not follow a symbolic link, so a link by that name fails S_ISDIR.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 0777) != 0700)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
#endif
}

} // namespace geninst
