// alternate RUNS COMMAND [-- COMMAND ...]: runs the commands one after the
// other, RUNS rounds after one round that warms the caches, and prints one
// line per round with each command's time in seconds, tab-separated. Taking
// turns makes a change of load on the machine fall on all of them alike.
//
// Before its words, a command may take, untimed:
//   -r FILE   remove FILE before each run
//   -o FILE   its standard output into FILE (otherwise /dev/null)
//   -d DIR    run it in DIR

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TCommand {
    std::vector<char*> Words;
    std::string Remove, Output = "/dev/null", Folder;
};

std::vector<TCommand> Commands(int argc, char** argv) {
    std::vector<TCommand> commands(1);
    for (int i = 2; i < argc; ++i) {
        TCommand& command = commands.back();
        const std::string word = argv[i];
        if (word == "--") {
            commands.emplace_back();
        } else if (command.Words.empty() && i + 1 < argc &&
                   (word == "-r" || word == "-o" || word == "-d")) {
            (word == "-r"   ? command.Remove
             : word == "-o" ? command.Output
                            : command.Folder) = argv[++i];
        } else {
            command.Words.push_back(argv[i]);
        }
    }
    for (TCommand& command : commands) {
        if (command.Words.empty()) {
            std::fprintf(stderr, "alternate: a command without words\n");
            std::exit(2);
        }
        command.Words.push_back(nullptr);
    }
    return commands;
}

double SecondsOf(const TCommand& command) {
    if (!command.Remove.empty()) unlink(command.Remove.c_str());
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(command.Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        if (output < 0 || null < 0 || (!command.Folder.empty() && chdir(command.Folder.c_str())))
            _exit(126);
        dup2(null, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(command.Words[0], command.Words.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        std::perror("alternate");
        std::exit(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 126) {
        std::fprintf(stderr, "alternate: %s failed (status %d)\n", command.Words[0], status);
        std::exit(1);
    }
    return elapsed.count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: alternate RUNS COMMAND [-- COMMAND ...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<TCommand> commands = Commands(argc, argv);
    for (int round = 0; round <= runs; ++round) {
        std::vector<double> seconds;
        for (const TCommand& command : commands)
            seconds.push_back(SecondsOf(command));
        for (std::size_t i = 0; round > 0 && i < seconds.size(); ++i)
            std::printf("%.6f%c", seconds[i], i + 1 < seconds.size() ? '\t' : '\n');
    }
}
