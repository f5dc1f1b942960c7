#include "platform/commandline.h"

#include <cerrno>
#include <unistd.h>

namespace geninst {

namespace {

void WriteWhole(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void WriteStandardOutput(std::string_view bytes) {
    WriteWhole(STDOUT_FILENO, bytes);
}

void WriteStandardError(std::string_view bytes) {
    WriteWhole(STDERR_FILENO, bytes);
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    std::string working(4096, '\0');
    if (!getcwd(working.data(), working.size())) return path;
    return std::string(working.c_str()) + '/' + path;
}

} // namespace geninst
