#include "platform/commandline.h"

#include <unistd.h>

namespace geninst {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    std::string working(4096, '\0');
    if (!getcwd(working.data(), working.size())) return path;
    return std::string(working.c_str()) + '/' + path;
}

} // namespace geninst
