#include "support/program_folder.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace geninst::testing {

TProgramFolder::TProgramFolder(bool withFrontEnd) {
    fs::create_directories(PathOf("gnuplot/bin"));
    if (withFrontEnd) fs::create_symlink(GENINST_FRONTEND, PathOf("gnuplot/bin/wgnuplot"));
    fs::copy_file(std::string(GENINST_SOURCE_DIR) + "/data/Solution/Solution.txt",
                  PathOf("Solution/Solution.txt"));
}

void TProgramFolder::UseFrontEndScript(const std::string& script) const {
    const std::string frontEnd = PathOf("gnuplot/bin/wgnuplot");
    fs::remove(frontEnd);
    std::ofstream(frontEnd) << "#!/bin/sh\n" << script;
    fs::permissions(frontEnd, fs::perms::owner_all);
}

TProgramResult TProgramFolder::Cli(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& setEnvironment) const {
    std::vector<std::string> argv{GENINST_CLI, "--folder", ProgramFolder()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment{"DISPLAY"};
    environment.insert(environment.end(), setEnvironment.begin(), setEnvironment.end());
    return RunProgram(argv, "/", environment);
}

} // namespace geninst::testing
