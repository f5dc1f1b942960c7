#include "platform/grouprun.h"
#include "platform/text.h"

#include <chrono>
#include <windows.h>

namespace geninst {

namespace {

// A handle closed when it goes.
class THandle {
public:
    explicit THandle(HANDLE handle = nullptr) : Handle_(handle) {}
    ~THandle() {
        if (Handle_ && Handle_ != INVALID_HANDLE_VALUE) CloseHandle(Handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return Handle_; }

private:
    HANDLE Handle_;
};

} // namespace

TGroupRun RunInGroup(const std::vector<std::string>& arguments, platform::TFileHandle output,
                     const TGroupRunLimits& limits) {
    TGroupRun run;
    if (arguments.empty()) {
        run.Failure = "no program to run";
        return run;
    }
    std::wstring line;
    for (const std::string& argument : arguments)
        line +=
            (line.empty() ? L"" : L" ") + platform::QuotedArgument(platform::WideText(argument));

    // The job holds the solver and every process it starts, as a process
    // group does on POSIX systems.
    const THandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job.Get()) {
        run.Failure = platform::SystemErrorText(GetLastError());
        return run;
    }

    const THandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    HANDLE out = static_cast<HANDLE>(output);
    SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(input.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    const auto start = std::chrono::steady_clock::now();
    // Suspended until it is in the job, so that nothing it starts escapes.
    const BOOL made =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    SetHandleInformation(out, HANDLE_FLAG_INHERIT, 0);
    if (!made) {
        run.Failure = platform::SystemErrorText(GetLastError());
        return run;
    }
    const THandle processHandle(process.hProcess), thread(process.hThread);
    AssignProcessToJobObject(job.Get(), process.hProcess);
    ResumeThread(process.hThread);
    run.Started = true;

    const DWORD wait = limits.TimeoutSeconds > 0
                           ? static_cast<DWORD>(limits.TimeoutSeconds * 1000 + 0.5)
                           : INFINITE;
    if (WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
        // Windows has no request to end that a console program can be sent
        // from here: the job is ended at once.
        run.TimedOut = true;
        TerminateJobObject(job.Get(), 128 + 15);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.ExitStatus = static_cast<int>(status);
    run.WallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

} // namespace geninst
