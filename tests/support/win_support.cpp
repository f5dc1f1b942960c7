// The parts of the test support that Windows does its own way.
#include "support/programs.h"
#include "support/test_host.h"

#include "platform/text.h"

#include <windows.h>

#include <stdexcept>

namespace geninst::testing {

using platform::QuotedArgument;
using platform::Utf8Text;
using platform::WideText;

TTempFolder::TTempFolder(TFolderPlace /*place*/) { // Windows has no folder in memory
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0) throw std::runtime_error("GetTempPathW failed");
    // Shared by all the folders of this process, so each try gets a new number; the process id in
    // the name keeps test programs that run side by side apart.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring folder = std::wstring(temp, length) + L"geninst-test-" +
                                    std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(++counter);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            Path_ = Utf8Text(folder) + PathSeparator;
            return;
        }
        // Only a name already taken, perhaps left by an earlier process with the same id, is worth
        // the next number. Any other error ends the loop at once and throws below.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

int OpenDescriptorCount() {
    // The handles of files on disk, the ones a text file holds. Handle
    // values are multiples of four; wine gives no count of its own.
    int count = 0;
    // Tries the values 4 to 16380; a value that is no open handle fails GetHandleInformation and
    // is passed over. Handles above that range are not counted, so the result serves for comparing
    // two moments.
    for (uintptr_t value = 4; value < 16384; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);
        DWORD flags = 0;
        if (GetHandleInformation(handle, &flags) && GetFileType(handle) == FILE_TYPE_DISK) ++count;
    }
    return count;
}

namespace {

// The process's environment changed as RunProgram says, as a block.
std::wstring EnvironmentBlock(const std::vector<std::string>& setEnvironment) {
    // A change "NAME=value" replaces the variable or adds it, and a bare "NAME" removes it.
    // Changes apply in order, so the later of two for one name wins.
    std::vector<std::wstring> variables;
    wchar_t* own = GetEnvironmentStringsW();
    // The system's block is a row of zero-terminated strings closed by an empty one, so each step
    // skips a string and its zero, and the loop stops at the empty string.
    for (const wchar_t* v = own; *v; v += wcslen(v) + 1)
        variables.emplace_back(v);
    FreeEnvironmentStringsW(own);
    for (const std::string& change : setEnvironment) {
        const std::wstring wide = WideText(change);
        // With no '=' in the change, find gives npos and substr takes the whole text. The '='
        // added to the name keeps a change of PATH from also matching PATHEXT.
        const std::wstring name = wide.substr(0, wide.find(L'=')) + L"=";
        // The TRUE makes the comparison ignore case, as Windows does with variable names: a change
        // of "path=x" takes the place of "Path=...".
        std::erase_if(variables, [&](const std::wstring& v) {
            return CompareStringOrdinal(v.c_str(), static_cast<int>(name.size()), name.c_str(),
                                        static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
        });
        if (wide.find(L'=') != std::wstring::npos) variables.push_back(wide);
    }
    std::wstring block;
    for (const std::wstring& v : variables)
        block += v + L'\0';
    // The extra zero after the last string's own marks the end of the block for CreateProcessW.
    return block + L'\0';
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    // The TRUE lets a child process inherit the handle, which the standard handles of RunProgram
    // need. Sharing for reading and writing lets the output files be opened again while a program
    // still holds them.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// Starts argv[0] with the quoted arguments, waits for it to end and returns its exit code and both
// outputs. A start that fails is told by the text in Err instead of an exception.
TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& workingFolder,
                          const std::vector<std::string>& setEnvironment) {
    std::wstring commandLine;
    for (const std::string& argument : argv)
        commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(WideText(argument));
    std::wstring environment = EnvironmentBlock(setEnvironment);

    // Outputs go to files: a detached program may hold them open long after.
    TTempFolder outputs;
    const std::string out = outputs.Path() + "out", err = outputs.Path() + "err";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = Inheritable(WideText(out), GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = Inheritable(WideText(err), GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    TProgramResult result;
    // Under a heavy load wine now and then fails a start with an internal
    // error; a second try starts the program.
    const auto start = [&] {
        // CreateProcessW may write into the command line, so it gets the string's own buffer, not
        // a constant. The flag is needed because the environment block holds wide characters.
        return CreateProcessW(WideText(argv[0]).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_UNICODE_ENVIRONMENT, environment.data(),
                              WideText(workingFolder).c_str(), &startup, &process);
    };
    BOOL started = start();
    // At most three more tries, four in all, and only for this one error; a missing program, for
    // example, is reported at once.
    for (int again = 0; !started && GetLastError() == ERROR_INTERNAL_ERROR && again < 3; ++again)
        started = start();
    if (started) {
        // Waits for this program alone; programs it started may run on.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        result.Exit = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        result.Err = "cannot start " + argv[0] + ": " + platform::SystemErrorText(GetLastError());
    }
    // Closed on both paths, before the outputs are read and before their folder is removed on
    // return.
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        CloseHandle(handle);
    // Leaves before the reads below, which would replace the start error in Err with the contents
    // of the err file.
    if (result.Exit == -1) return result;
    result.Out = ReadWholeFile(out);
    result.Err = ReadWholeFile(err);
    return result;
}

} // namespace geninst::testing
