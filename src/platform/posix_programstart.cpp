#include "platform/file.h"
#include "platform/programstart.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace geninst {

namespace {

// In a child that could not start the program: sends errno to the parent
// through the report pipe and ends. Only async-signal-safe calls.
[[noreturn]] void ReportStartFailure(int report) {
    const int error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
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

// The caller's environment with `variables` in it, as "NAME=value" texts,
// and the list of them that exec takes (ending in nullptr).
class TEnvironment {
public:
    explicit TEnvironment(const TVariables& variables) {
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view text = *entry;
            const std::string_view name = text.substr(0, text.find('='));
            bool replaced = false;
            for (const TVariable& variable : variables)
                replaced |= name == variable.Name;
            if (!replaced) Texts_.emplace_back(text);
        }
        for (const TVariable& variable : variables)
            Texts_.push_back(variable.Name + "=" + variable.Value);
        for (std::string& text : Texts_)
            List_.push_back(text.data());
        List_.push_back(nullptr);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    char* const* List() const { return List_.data(); }

private:
    std::vector<std::string> Texts_;
    std::vector<char*> List_;
};

int Reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder, std::string* failure,
                   const TVariables& variables) {
    // Everything the children need is ready before fork: between fork and
    // exec only async-signal-safe calls are allowed.
    char* const arguments[] = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(parameter.c_str()), nullptr};
    const TEnvironment environment(variables);
    const auto failed = [failure](int error) {
        if (failure) *failure = std::strerror(error);
        return false;
    };
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return failed(errno);
    const pid_t child = fork();
    if (child < 0) {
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
        // exec keeps an ignored SIGPIPE ignored (geninst-cli ignores it).
        signal(SIGPIPE, SIG_DFL);
        if (grandchild == 0 && chdir(workingFolder.c_str()) == 0)
            execve(program.c_str(), arguments, environment.List());
        ReportStartFailure(report[1]);
    }
    close(report[1]);
    Reap(child);
    const int error = StartFailure(report[0]);
    return error == 0 || failed(error);
}

namespace {

// The start of a program: what the child does before the exec, in order.
class TSpawnActions {
public:
    TSpawnActions() {
        posix_spawn_file_actions_init(&Actions_);
        posix_spawnattr_init(&Attributes_);
    }
    ~TSpawnActions() {
        posix_spawnattr_destroy(&Attributes_);
        posix_spawn_file_actions_destroy(&Actions_);
    }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;

    void ChangeFolder(const std::string& folder) {
        posix_spawn_file_actions_addchdir_np(&Actions_, folder.c_str());
    }
    void Duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&Actions_, from, to); }
    void Close(int fd) { posix_spawn_file_actions_addclose(&Actions_, fd); }
    // The signal's default action in the program: exec keeps an ignored
    // signal ignored.
    void DefaultSignal(int signal) {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, signal);
        posix_spawnattr_setsigdefault(&Attributes_, &signals);
        posix_spawnattr_setflags(&Attributes_, POSIX_SPAWN_SETSIGDEF);
    }

    // Runs `program` with `arguments` (ending in nullptr) to its end;
    // `started` is told whether it started, before the wait. posix_spawn
    // shares the caller's memory until the exec instead of copying it, and
    // gives the exec's failure, or that of an action, as its result.
    template <class TStarted>
    TProgramRun Run(const std::string& program, char* const* arguments, TStarted started,
                    char* const* environment = environ) const {
        TProgramRun run;
        pid_t child = 0;
        const int failure =
            posix_spawn(&child, program.c_str(), &Actions_, &Attributes_, arguments, environment);
        started(failure == 0);
        if (failure != 0) {
            run.Failure = std::strerror(failure);
            return run;
        }
        const int status = Reap(child);
        run.Started = true;
        run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return run;
    }

private:
    posix_spawn_file_actions_t Actions_;
    posix_spawnattr_t Attributes_;
};

// `fd` moved above the standard descriptors, so that putting another file
// in the place of one of them cannot overwrite it. The old one is closed.
int AboveStandard(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) return fd;
    close(fd);
    return moved;
}

} // namespace

TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, const TVariables& variables) {
    char* const arguments[] = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(parameter.c_str()), nullptr};
    TSpawnActions start;
    start.DefaultSignal(SIGPIPE);
    start.ChangeFolder(workingFolder);
    const TEnvironment environment(variables);
    return start.Run(
        program, arguments, [](bool) {}, environment.List());
}

TProgramRun RunFeeding(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view input, int output) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int in[2]; // closed in the program at the exec, but for its standard input
    if (pipe2(in, O_CLOEXEC) != 0) return {false, 0, std::strerror(errno)};
    in[0] = AboveStandard(in[0]);
    TSpawnActions start;
    start.DefaultSignal(SIGPIPE);
    // The outputs first: `output` may be where the input goes.
    start.Duplicate(output, STDOUT_FILENO);
    start.Duplicate(output, STDERR_FILENO);
    start.Duplicate(in[0], STDIN_FILENO);
    if (output > STDERR_FILENO) start.Close(output);
    return start.Run(program, argv.data(), [&](bool started) {
        close(in[0]);
        // Writing stops when the program goes away; its status tells why.
        if (started) platform::WriteFile(in[1], input.data(), input.size());
        close(in[1]);
    });
}

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t begin = 0; begin <= folders.size();) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(begin, end - begin);
        std::string candidate =
            folder.empty() ? "./" + name : folder + (folder.ends_with('/') ? "" : "/") + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return {};
}

} // namespace geninst
