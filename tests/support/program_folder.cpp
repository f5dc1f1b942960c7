#include "support/program_folder.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace geninst::testing {

TProgramFolder::TProgramFolder(bool withFrontEnd) {
    fs::create_directories(Utf8Path(PathOf("gnuplot/bin")));
#ifdef _WIN32
    // Windows lets only administrators make links: a copy.
    if (withFrontEnd) fs::copy_file(GENINST_FRONTEND, Utf8Path(FrontEnd()));
#else
    if (withFrontEnd) fs::create_symlink(GENINST_FRONTEND, FrontEnd());
#endif
    fs::copy_file(std::string(GENINST_SOURCE_DIR) + "/data/Solution/Solution.txt",
                  Utf8Path(PathOf("Solution/Solution.txt")));
}

// A PNG's IEND chunk, a GIF's trailer, an EMF's EOF record (type 14, 20
// bytes, its size again last).
const char* const WholePictureShellFunction =
    "picture() {\n"
    "  case $1 in\n"
    "  *.png) printf '.png\\000\\000\\000\\000IEND\\256B`\\202' ;;\n"
    "  *.gif) printf '.gif;' ;;\n"
    "  *.emf) printf '.emf\\016\\000\\000\\000\\024\\000\\000\\000\\000\\000\\000\\000"
    "\\020\\000\\000\\000\\024\\000\\000\\000' ;;\n"
    "  *) printf .%s \"${1##*.}\" ;;\n"
    "  esac > \"$1\"\n"
    "}\n";

std::string TProgramFolder::FrontEnd() const {
    return PathOf("gnuplot/bin/wgnuplot") + ProgramSuffix;
}

void TProgramFolder::UseSlowFrontEnd() const {
    RemoveFrontEnd();
#ifdef _WIN32
    // The stand-in is slow when it finds "slow" beside it.
    fs::copy_file(GENINST_FRONTEND, Utf8Path(FrontEnd()));
    WriteFile("gnuplot/bin/slow", "");
#else
    // The pictures that the script names, drawing nothing, as the stand-in
    // of Windows writes them.
    std::ofstream(FrontEnd()) << "#!/bin/sh\nsleep 1\n"
                              << WholePictureShellFunction
                              << "sed -n 's/^set output \"\\(.*\\)\"\\r$/\\1/p' genere.plt |\n"
                                 "  while read -r p; do picture \"$p\"; done\n"
                                 "touch ended\n";
    fs::permissions(FrontEnd(), fs::perms::owner_all);
#endif
}

void TProgramFolder::RemoveFrontEnd() const {
    // A program that is still running cannot be removed on Windows.
    WaitUntil([&] {
        std::error_code error;
        fs::remove(Utf8Path(FrontEnd()), error);
        return !error;
    });
}

std::vector<std::string> TProgramFolder::Environment() {
#ifdef _WIN32
    return {"DISPLAY", "GENINST_GNUPLOT=" GENINST_STANDIN_GNUPLOT};
#else
    return {"DISPLAY"};
#endif
}

TProgramResult TProgramFolder::CliProcess(const std::vector<std::string>& arguments,
                                          const std::vector<std::string>& setEnvironment) const {
    std::vector<std::string> argv{GENINST_CLI, "--folder", ProgramFolder()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = Environment();
    environment.insert(environment.end(), setEnvironment.begin(), setEnvironment.end());
    return RunProgram(argv, RootFolder, environment);
}

} // namespace geninst::testing
