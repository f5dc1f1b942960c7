#include "platform/commandline.h"
#include "platform/file.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace geninst {

namespace {

TStreamWrite WriteStream(int stream, std::string_view bytes) {
    switch (platform::WriteFile(stream, bytes.data(), bytes.size())) {
    case 0:
    case EBADF: // closed: nothing taken
        return TStreamWrite::Written;
    case EPIPE:
        return TStreamWrite::ReaderGone;
    default:
        return TStreamWrite::Failed;
    }
}

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // A reader that closes its pipe early (head) makes the write fail with
    // EPIPE instead of ending the program before it says its outcome. The
    // programs started get the default back (programstart).
    std::signal(SIGPIPE, SIG_IGN);
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

TStreamWrite WriteStandardOutput(std::string_view bytes) {
    return WriteStream(STDOUT_FILENO, bytes);
}

TStreamWrite WriteStandardError(std::string_view bytes) {
    return WriteStream(STDERR_FILENO, bytes);
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    std::string working(4096, '\0');
    if (!getcwd(working.data(), working.size())) return path;
    working.resize(working.find('\0')); // the name ends at its NUL
    return working + '/' + path;
}

} // namespace geninst
