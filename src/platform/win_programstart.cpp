#include "platform/programstart.h"

#include "platform/file.h"
#include "platform/text.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string_view>

namespace geninst {

using platform::WideText;

namespace {

bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The caller's environment with `variables` in it, as the block that
// CreateProcessW takes: "NAME=value" texts, each ended by a zero, and one
// zero more. Names are told apart without regard to case, as Windows does;
// the entries of the drives' folders ("=C:=C:\...") stay.
std::wstring EnvironmentBlock(const TVariables& variables) {
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1) {
            const std::wstring_view text = entry;
            const std::wstring_view name = text.substr(0, text.find(L'=', 1));
            bool replaced = false;
            for (const TVariable& variable : variables)
                replaced |= SameName(name, WideText(variable.Name));
            if (!replaced) block.append(text).push_back(L'\0');
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const TVariable& variable : variables)
        block.append(WideText(variable.Name + "=" + variable.Value)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// Creates the process of `program` with one parameter in `folder`, with
// `variables` in its environment; false, with the reason in `failure`, when
// it cannot be.
bool CreateProgramProcess(const std::string& program, const std::string& parameter,
                          const std::string& workingFolder, const TVariables& variables,
                          PROCESS_INFORMATION& process, std::string& failure) {
    const std::wstring file = WideText(program);
    const std::wstring folder = WideText(workingFolder);
    std::wstring commandLine =
        platform::QuotedArgument(file) + L" " + platform::QuotedArgument(WideText(parameter));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring environment;
    if (!variables.empty()) environment = EnvironmentBlock(variables);
    if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        variables.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                        variables.empty() ? nullptr : environment.data(), folder.c_str(), &startup,
                        &process)) {
        failure = platform::SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

} // namespace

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
                   const std::string& workingFolder, std::string* failure,
                   const TVariables& variables) {
    if (variables.empty())
        return StartDetachedFrom(nullptr, program, parameter, workingFolder, failure);
    // The shell starts a program with the caller's environment alone.
    PROCESS_INFORMATION process{};
    std::string reason;
    if (!CreateProgramProcess(program, parameter, workingFolder, variables, process, reason)) {
        if (failure) *failure = reason;
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, const TVariables& variables) {
    TProgramRun run;
    PROCESS_INFORMATION process{};
    if (!CreateProgramProcess(program, parameter, workingFolder, variables, process, run.Failure))
        return run;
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
