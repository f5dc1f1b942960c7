// Fault tests that change what the process may do (its user, its limits)
// run their body in a child process, so that the change ends with it. The
// body reports what it saw as lines of text, and the test checks them.
#pragma once

#include "support/programs.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace geninst::testing {

using TReport = std::vector<std::string>;

// Runs `body` in a child process and returns its report. A child that dies,
// raises or cannot send its report gives a single line "child failed...".
inline TReport InChildProcess(const std::function<TReport()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {"child failed"};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        TReport report;
        try {
            report = body();
        } catch (const std::exception& error) {
            report = {std::string("child failed: ") + error.what()};
        }
        std::string text;
        for (const std::string& line : report)
            text += line + '\0'; // lines may hold line ends
        const bool sent =
            write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(sent ? 0 : 1); // no exit handlers: they belong to the parent
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {"child failed"};
    TReport report;
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
         start = end + 1)
        report.push_back(text.substr(start, end - start));
    return report;
}

// The user that the unprivileged tests run as when the tests run as root:
// nobody, as on Debian.
constexpr uid_t UnprivilegedUser = 65534;
constexpr gid_t UnprivilegedGroup = 65534;

// Hands `folder` and everything in it to the unprivileged user, as a user's
// own folder is; nothing to do when the tests do not run as root.
inline bool GiveToUnprivilegedUser(const std::string& folder) {
    if (geteuid() != 0) return true;
    bool given = chown(folder.c_str(), UnprivilegedUser, UnprivilegedGroup) == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        given = given && chown(entry.path().c_str(), UnprivilegedUser, UnprivilegedGroup) == 0;
    return given;
}

// As InChildProcess, with the child as an unprivileged user: as root the
// child becomes nobody (who then needs to own the files it works on),
// otherwise it stays the user it is.
inline TReport AsUnprivilegedUser(const std::function<TReport()>& body) {
    return InChildProcess([&]() -> TReport {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(UnprivilegedGroup) != 0 ||
                               setuid(UnprivilegedUser) != 0))
            return {"could not become nobody"};
        return body();
    });
}

} // namespace geninst::testing
