// The parts of the test support that the POSIX system does its own way.
#include "support/programs.h"
#include "support/test_host.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace geninst::testing {

TTempFolder::TTempFolder(TFolderPlace place) {
    // Memory is a wish: without /dev/shm the folder is made in the usual temporary place.
    const fs::path base = place == TFolderPlace::Memory && fs::is_directory("/dev/shm")
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string pattern = (base / "geninst-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    Path_ = pattern + PathSeparator;
}

int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the iterator's own descriptor
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& setEnvironment) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    for (const std::string& change : setEnvironment) {
        // For "LANG=C" the name is "LANG", and for "LANG" alone, where find gives npos, it is the
        // whole text. Comparing with "LANG=" spares "LANGUAGE=...". Old entries go before the new
        // one is added, so the last change of a name wins.
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment, [&](const std::string& v) { return v.starts_with(name + "="); });
        if (change.find('=') != std::string::npos) environment.push_back(change);
    }
    return environment;
}

TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& workingFolder,
                          const std::vector<std::string>& setEnvironment) {
    std::vector<std::string> environment = ChildEnvironment(setEnvironment);
    std::vector<char*> envp, args;
    // envp and args only point into the strings of environment and argv, which must stay unchanged
    // until the program is started. Both arrays end with a null pointer, as posix_spawn expects.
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
    // The child carries these out in their order, before the program starts: descriptors 0, 1 and
    // 2 are opened first, then the folder is changed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    TProgramResult result;
    pid_t pid;
    // args[0] is taken as a path, without a search through PATH. If the start fails, Exit keeps
    // its -1, the same value as for a program ended by a signal.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        // Waits for the started program alone; what a process it left behind writes after the
        // files are read is not in the result.
        waitpid(pid, &status, 0);
        result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.Out = ReadWholeFile(out);
    result.Err = ReadWholeFile(err);
    return result;
}

} // namespace geninst::testing
