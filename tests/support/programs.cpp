#include "support/programs.h"

#include "support/test_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace geninst::testing {

namespace {

std::string Slurp(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(file);
    }
    return text;
}

} // namespace

TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& workingFolder,
                          const std::vector<std::string>& setEnvironment) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    for (const std::string& change : setEnvironment) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment, [&](const std::string& v) { return v.starts_with(name + "="); });
        if (change.find('=') != std::string::npos) environment.push_back(change);
    }
    std::vector<char*> envp, args;
    for (std::string& v : environment)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // Outputs go to files: a detached gnuplot may hold them open long after.
    TTempFolder outputs;
    const std::string out = outputs.Path() + "out", err = outputs.Path() + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    TProgramResult result;
    pid_t pid;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.Out = Slurp(out);
    result.Err = Slurp(err);
    return result;
}

std::vector<std::string> LastLines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.erase(lines.begin(), lines.end() - std::min(count, lines.size()));
    return lines;
}

std::string CompileLocale(const std::string& folder, const std::string& name) {
    const std::string language = name.substr(0, name.find('.'));
    const std::string charset =
        name.find('.') == std::string::npos ? "UTF-8" : name.substr(name.find('.') + 1);
    if (!std::filesystem::exists("/usr/share/i18n/locales/" + language))
        return "the locale sources of " + language + " are missing (Debian package locales)";
    const TProgramResult made =
        RunProgram({"/usr/bin/localedef", "-i", language, "-f", charset, folder + name}, "/");
    if (!std::filesystem::exists(folder + name + "/LC_NUMERIC"))
        return "localedef could not make " + name + ": " + made.Err;
    return {};
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace geninst::testing
