/*
 * Connects the program to a POSIX system: its own folder, the user's number and date settings, the
 * clock, and the start of other programs. TSystemHost reads the settings when it is built and
 * hands program starts to StartDetached. Both ways of starting a program share one protocol: the
 * child sends errno through a close-on-exec pipe, and end of file without data means that the exec
 * succeeded. The parent must close its own write end before it reads, or that end of file never
 * comes.
 */
#include "platform/posix_host.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace geninst {

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    // readlink writes no terminating zero, so its result sets the length. The cut keeps the last
    // slash: "/opt/tool/run" gives "/opt/tool/".
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return "./";
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

namespace {

// The locale that a category takes from the environment, as the C library
// resolves it; empty or C-like means the user gave no settings.
std::string LocaleName(const char* categoryVariable) {
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, and the next one is asked.
        if (value && *value) return value;
    }
    return {};
}

bool IsPlainCLocale(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The locale's date format (strftime's %d, %m, %Y ...) as a short date
// pattern whose "/" stands for the date separator.
void TranslateDateFormat(const std::string& format, TRegionalSettings& settings) {
    // The first punctuation other than "%" becomes the separator, and each later match turns into
    // "/": "%d.%m.%Y" gives the separator "." and the pattern "dd/mm/yyyy".
    char separator = 0;
    for (char c : format)
        if (c != '%' && c > ' ' && c < 127 && !std::isalnum(static_cast<unsigned char>(c))) {
            separator = c;
            break;
        }
    std::string pattern;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            // Flags and modifiers between "%" and its letter are skipped, so "%Ey" is read as
            // "%y".
            std::size_t j = i + 1;
            while (j < format.size() && (format[j] == '-' || format[j] == '_' || format[j] == '0' ||
                                         format[j] == 'E' || format[j] == 'O'))
                ++j;
            if (j == format.size()) break;
            switch (format[j]) {
            case 'd':
                pattern += "dd";
                break;
            case 'e':
                pattern += "d";
                break;
            case 'm':
                pattern += "mm";
                break;
            case 'y':
                pattern += "yy";
                break;
            case 'Y':
                pattern += "yyyy";
                break;
            case 'D':
                // A format of "%D" alone has no punctuation of its own, so the separator is set
                // here to match the slashes.
                pattern += "mm/dd/yy", separator = separator ? separator : '/';
                break;
            case 'F':
                pattern += "yyyy-mm-dd";
                break;
            default:
                break; // names of days and months are left out
            }
            i = j;
        } else if (separator && c == separator) {
            pattern += '/';
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '/') {
            // Quoted, a letter is not taken for a day, month or year field, nor a literal "/" for
            // the separator when that is another character.
            pattern += '"';
            pattern += c;
            pattern += '"';
        } else {
            pattern += c;
        }
    }
    if (pattern.empty()) return;
    settings.ShortDatePattern = pattern;
    if (separator) settings.DateSeparator = separator;
}

} // namespace

TRegionalSettings ReadRegionalSettings() {
    TRegionalSettings settings;
    const std::string numeric = LocaleName("LC_NUMERIC");
    if (!IsPlainCLocale(numeric)) {
        // A locale object of its own leaves the process's global locale alone. For a locale that
        // is not installed newlocale gives null, and the default settings stay.
        if (locale_t locale = newlocale(LC_NUMERIC_MASK, numeric.c_str(), locale_t{})) {
            const std::string radix = nl_langinfo_l(RADIXCHAR, locale);
            // The setting takes one character, so a radix of several bytes is passed over.
            if (radix.size() == 1) settings.DecimalSeparator = radix[0];
            freelocale(locale);
        }
    }
    const std::string time = LocaleName("LC_TIME");
    if (!IsPlainCLocale(time)) {
        if (locale_t locale = newlocale(LC_TIME_MASK, time.c_str(), locale_t{})) {
            // The format text belongs to the locale object, so it is translated before freelocale.
            TranslateDateFormat(nl_langinfo_l(D_FMT, locale), settings);
            freelocale(locale);
        }
    }
    return settings;
}

namespace {

// In a child that could not start the program: sends errno to the parent
// through the report pipe and ends. Only async-signal-safe calls.
[[noreturn]] void ReportStartFailure(int report) {
    const int error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    // Unlike exit, _exit neither runs the parent's exit handlers nor flushes the stdio buffers
    // copied by fork a second time.
    _exit(127);
}

// The errno that the child sent, or 0 when the pipe closed on a successful
// exec. Closes the pipe.
int StartFailure(int report) {
    int error = 0;
    ssize_t got;
    do
        got = read(report, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    if (got < 0) error = errno;
    close(report);
    return got == 0 ? 0 : error;
}

int Reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder, std::string* failure) {
    // Everything the children need is ready before fork: between fork and
    // exec only async-signal-safe calls are allowed.
    char* const arguments[] = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(parameter.c_str()), nullptr};
    const auto failed = [failure](int error) {
        if (failure) *failure = std::strerror(error);
        return false;
    };
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return failed(errno);
    const pid_t child = fork();
    if (child < 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return failed(error);
    }
    if (child == 0) {
        // The grandchild is adopted by init once the child exits: no zombie.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild > 0) _exit(0);
        // A failed fork, chdir or execv falls through to the report below; a successful execv does
        // not return.
        if (grandchild == 0 && chdir(workingFolder.c_str()) == 0) execv(program.c_str(), arguments);
        ReportStartFailure(report[1]);
    }
    close(report[1]);
    // The child ends right after its fork, so this wait is short whatever the program does. An
    // error sent meanwhile stays in the pipe until it is read.
    Reap(child);
    const int error = StartFailure(report[0]);
    return error == 0 || failed(error);
}

TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder) {
    char* const arguments[] = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(parameter.c_str()), nullptr};
    TProgramRun run;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        run.Failure = std::strerror(errno);
        return run;
    }
    const pid_t child = fork();
    if (child < 0) {
        run.Failure = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return run;
    }
    if (child == 0) {
        if (chdir(workingFolder.c_str()) == 0) execv(program.c_str(), arguments);
        ReportStartFailure(report[1]);
    }
    close(report[1]);
    // The pipe closes at the exec, long before the program ends.
    const int failure = StartFailure(report[0]);
    // Reaped even when the start failed, or the child would stay a zombie.
    const int status = Reap(child);
    if (failure != 0) {
        run.Failure = std::strerror(failure);
        return run;
    }
    run.Started = true;
    // Follows the shell's convention: an exit with 3 gives 3, an end by SIGKILL (9) gives 137.
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    // With "<=" an empty entry after a final colon is still looked at: "/bin:" tries "/bin/name",
    // then "./name", as an empty entry means the current folder.
    for (std::size_t begin = 0; begin <= folders.size();) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(begin, end - begin);
        const std::string candidate =
            folder.empty() ? "./" + name : folder + (folder.ends_with('/') ? "" : "/") + name;
        struct stat info {};
        // Folders can pass the X_OK test too, hence the check for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return {};
}

TSystemHost::TSystemHost(std::string programFolder)
    : ProgramFolder_(std::move(programFolder)), Settings_(ReadRegionalSettings()) {}

TLocalDateTime TSystemHost::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: March 2024 is held as 124 and 2.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool TSystemHost::StartProgram(const std::string& program, const std::string& parameter,
                               const std::string& workingFolder) {
    return StartDetached(program, parameter, workingFolder);
}

} // namespace geninst
