#include "platform/commandline.h"
#include "platform/file.h"

#include <unistd.h>

namespace geninst {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void WriteStandardOutput(std::string_view bytes) {
    platform::WriteFile(STDOUT_FILENO, bytes.data(), bytes.size()); // closed: nothing taken
}

void WriteStandardError(std::string_view bytes) {
    platform::WriteFile(STDERR_FILENO, bytes.data(), bytes.size());
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    std::string working(4096, '\0');
    if (!getcwd(working.data(), working.size())) return path;
    return std::string(working.c_str()) + '/' + path;
}

} // namespace geninst
