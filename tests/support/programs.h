// Running programs and waiting in tests; the failure an action raises.
#pragma once

#include "base/failures.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace geninst::testing {

// The I/O failure that `action` raises, if any.
inline std::optional<TIOError> IOFailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TIOError& failure) {
        return failure;
    }
    return std::nullopt;
}

// A folder that every system has, to run programs in.
#ifdef _WIN32
inline const std::string RootFolder = "C:\\";
#else
inline const std::string RootFolder = "/";
#endif

// The message of the failure that `action` raises, or "done".
inline std::string FailureText(const std::function<void()>& action) {
    try {
        action();
    } catch (const TFailure& failure) {
        return failure.Message;
    }
    return "done";
}

struct TProgramResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

#ifndef _WIN32
// This process's environment with `setEnvironment` applied as RunProgram
// applies it: "NAME=value" sets, "NAME" alone removes.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& setEnvironment);
#endif

// Runs `argv` (argv[0] the program's path) in `workingFolder`, with the
// environment changed by `setEnvironment` ("NAME=value", or "NAME" alone to
// remove it); standard input is the null device.
TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& workingFolder,
                          const std::vector<std::string>& setEnvironment = {});

// The bytes of a file, or nothing when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The last `count` lines of a program's output, without their line ends;
// as many as there are when there are fewer.
std::vector<std::string> LastLines(const std::string& text, std::size_t count);

// Compiles the locale `name` (such as "fr_FR.UTF-8") into `folder`, for
// LOCPATH, so that no locale needs to be generated on the machine, or
// copies it where the build compiled it for the tests. Returns why it
// could not; empty when it did.
std::string CompileLocale(const std::string& folder, const std::string& name);

// Polls until `done` holds or `limit` has passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

} // namespace geninst::testing
