// A program folder laid out as the build lays it out, for running the real
// geninst-cli and its front end on it.
#pragma once

#include "support/programs.h"
#include "support/test_host.h"

#include <string>
#include <vector>

namespace geninst::testing {

// A shell function, `picture FILE`, that writes FILE as the smallest file
// that ends as its format must (EMF, PNG or GIF, by its extension; the
// extension written first): what the stand-ins of gnuplot write in place of
// a drawing, which the plot commands take as whole.
extern const char* const WholePictureShellFunction;

// Data/, Solution/ with the sample Solution.txt, tmp/, and in gnuplot/bin/
// the front end that the plot commands start, or none. It is the built
// front end on POSIX systems; on Windows, whose wine has no gnuplot for the
// built one to run, the tests' stand-in, which writes down in
// tmp/started.txt how it was started (and runs no gnuplot).
class TProgramFolder : public TTestHost {
public:
    explicit TProgramFolder(bool withFrontEnd = true);

    // The front end's path: gnuplot/bin/wgnuplot, with the system's suffix.
    std::string FrontEnd() const;
    // A front end that takes a second, writes the pictures that the script
    // names (WholePictureShellFunction's, drawing nothing), then "ended" in
    // its working folder.
    void UseSlowFrontEnd() const;
    // Removes the front end, once no run of it holds it any more.
    void RemoveFrontEnd() const;

    // geninst-cli --folder <this folder> `arguments`, run in this process
    // (support/cli_run.h) in the root folder without a display, as in CI;
    // `setEnvironment` as for RunProgram.
    TProgramResult Cli(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& setEnvironment = {}) const;
    // The same, by the real geninst-cli in a process of its own: where the
    // programs it starts write to its standard error too.
    TProgramResult CliProcess(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& setEnvironment = {}) const;

private:
    // The environment of both: no display, as in CI; on Windows
    // GENINST_GNUPLOT names the stand-in gnuplot that the plot commands find.
    static std::vector<std::string> Environment();
};

} // namespace geninst::testing
