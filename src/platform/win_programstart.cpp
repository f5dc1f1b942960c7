#include "platform/programstart.h"

#include "platform/file.h"
#include "platform/text.h"

#include <windows.h>

#include <shellapi.h>

namespace geninst {

using platform::WideText;

bool StartDetachedFrom(void* parentWindow, const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, std::string* failure) {
    // As the shell is asked everywhere: its result tells only whether the
    // program could be started; nothing waits for it. The reason of a
    // failure goes to the caller, who says it once, rather than to a box of
    // the shell's.
    const std::wstring file = WideText(program);
    // The shell takes no longer path to a program; said as it is rather than
    // as a missing file.
    if (file.size() > platform::MaxPathLength) {
        if (failure) *failure = "its path is " + std::to_string(file.size()) + " characters long";
        return false;
    }
    const std::wstring parameters = WideText(parameter);
    const std::wstring folder = WideText(workingFolder);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.hwnd = static_cast<HWND>(parentWindow);
    start.lpVerb = L"open";
    start.lpFile = file.c_str();
    start.lpParameters = parameters.c_str();
    start.lpDirectory = folder.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&start)) return true;
    if (failure) *failure = platform::SystemErrorText(GetLastError());
    return false;
}

bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder, std::string* failure) {
    return StartDetachedFrom(nullptr, program, parameter, workingFolder, failure);
}

TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder) {
    TProgramRun run;
    const std::wstring file = WideText(program);
    const std::wstring folder = WideText(workingFolder);
    std::wstring commandLine =
        platform::QuotedArgument(file) + L" " + platform::QuotedArgument(WideText(parameter));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        run.Failure = platform::SystemErrorText(GetLastError());
        return run;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    run.Started = true;
    run.ExitStatus = static_cast<int>(status);
    return run;
}

} // namespace geninst
