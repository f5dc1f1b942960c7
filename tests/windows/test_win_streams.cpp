// The real geninst-cli with a standard output that cannot take its results:
// a full device (wine's Z:\dev\full, the Linux one, which fails as a full
// disk does), a pipe whose reader has gone before the program writes, and
// one whose reader goes after the first line.
#include "platform/text.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using geninst::platform::QuotedArgument;
using geninst::platform::WideText;
using geninst::testing::ReadWholeFile;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;

namespace {

struct TRun {
    int Exit = -1;
    std::string Err;
};

SECURITY_ATTRIBUTES Inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// Starts geninst-cli with `arguments` and `output` (inheritable) as its
// standard output; `whileRunning` is called once it has started.
template <class TWhileRunning>
TRun RunWithOutput(const std::vector<std::string>& arguments, HANDLE output,
                   TWhileRunning whileRunning) {
    std::wstring commandLine = QuotedArgument(WideText(GENINST_CLI));
    for (const std::string& argument : arguments)
        commandLine += L" " + QuotedArgument(WideText(argument));
    TTempFolder outputs;
    const std::string err = outputs.Path() + "err";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &Inherited,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    startup.hStdOutput = output;
    startup.hStdError = CreateFileW(WideText(err).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    &Inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    PROCESS_INFORMATION process{};
    TRun run;
    if (CreateProcessW(WideText(GENINST_CLI).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, nullptr, &startup, &process)) {
        whileRunning();
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        run.Exit = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        whileRunning();
    }
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdError);
    run.Err = ReadWholeFile(err);
    return run;
}

// A program folder with the sample data, and solutions for the instance of
// A=1 B=1 (one customer): one valid, one that visits it twice; and for H1,
// one whose table is far larger than the pipe holds.
class StandardOutput : public ::testing::Test {
protected:
    void SetUp() override {
        Host.WriteFile(
            "Data/Data_From_Fendru.txt",
            ReadWholeFile(std::string(GENINST_SOURCE_DIR) + "/data/Data/Data_From_Fendru.txt"));
        Host.WriteFile("valid.sol", "Route #1: 1\n");
        Host.WriteFile("twice.sol", "Route #1: 1 1\n");
        std::string large;
        for (int route = 1; route <= 3000; ++route)
            large +=
                "Route #" + std::to_string(route) + ": " + std::to_string(1 + route % 200) + "\n";
        Host.WriteFile("large.sol", large);
    }

    std::vector<std::string> Check(const std::string& solution, bool json = false) const {
        std::vector<std::string> arguments{"--folder", Host.ProgramFolder(), "check"};
        if (solution == "large.sol") {
            arguments.push_back("H1");
        } else {
            for (const char* argument : {"--a", "1", "--b", "1"})
                arguments.push_back(argument);
        }
        for (const std::string& argument : {std::string("--sol"), Host.PathOf(solution),
                                            std::string("--capacity"), std::string("100")})
            arguments.push_back(argument);
        if (json) arguments.push_back("--json");
        return arguments;
    }

    TTestHost Host;
};

TEST_F(StandardOutput, OnAFullDeviceIsAFailureSaidOnStandardError) {
    const HANDLE full = CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_WRITE, &Inherited,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (full == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no full device: not under wine";
    const std::string unwritten = "geninst-cli: cannot write standard output\n";
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
    } cases[] = {
        {{"presets"}, 1},
        {{"--folder", Host.ProgramFolder(), "generate", "H1"}, 1},
        // 1 would say "not valid": the check's outcome is unknown to the script.
        {Check("valid.sol"), 3},
        {Check("twice.sol", true), 3},
    };
    for (const auto& c : cases) {
        const TRun run = RunWithOutput(c.Arguments, full, [] {});
        EXPECT_EQ(run.Exit, c.Exit) << c.Arguments.back() << "\n" << run.Err;
        EXPECT_EQ(run.Err, unwritten) << c.Arguments.back();
    }
    CloseHandle(full);
}

TEST_F(StandardOutput, WhoseReaderHasGoneEndsTheWritingButNotTheOutcome) {
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
    } cases[] = {
        {{"presets"}, 0},
        {Check("valid.sol"), 0},
        {Check("twice.sol"), 1},
    };
    for (const auto& c : cases) {
        HANDLE reader = nullptr, writer = nullptr;
        ASSERT_TRUE(CreatePipe(&reader, &writer, &Inherited, 0));
        CloseHandle(reader); // gone before anything is written
        const TRun run = RunWithOutput(c.Arguments, writer, [] {});
        CloseHandle(writer);
        EXPECT_EQ(run.Exit, c.Exit) << c.Arguments.back() << "\n" << run.Err;
        EXPECT_EQ(run.Err, "") << c.Arguments.back();
    }
}

TEST_F(StandardOutput, WhoseReaderTakesTheFirstLineOnlyGetsTheVerdict) {
    // The reader's end is not inherited: once it is closed here, no reader is left.
    HANDLE reader = nullptr, writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, &Inherited, 4096));
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    std::string first;
    const TRun run = RunWithOutput(Check("large.sol"), writer, [&] {
        CloseHandle(writer);
        char c = 0;
        DWORD got = 0;
        while (ReadFile(reader, &c, 1, &got, nullptr) && got == 1 && c != '\n')
            first += c;
        CloseHandle(reader);
    });
    EXPECT_EQ(first, "Route  Line  Customers    Load      Distance  Visits");
    EXPECT_EQ(run.Exit, 1) << "not valid: customers visited many times\n" << run.Err;
    EXPECT_EQ(run.Err, "");
}

} // namespace
