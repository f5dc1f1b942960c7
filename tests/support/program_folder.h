// A program folder laid out as the build lays it out, for running the real
// geninst-cli and its front end on it.
#pragma once

#include "support/programs.h"
#include "support/test_host.h"

#include <string>
#include <vector>

namespace geninst::testing {

// Data/, Solution/ with the sample Solution.txt, tmp/, and
// gnuplot/bin/wgnuplot: a link to the built front end, or none.
class TProgramFolder : public TTestHost {
public:
    explicit TProgramFolder(bool withFrontEnd = true);

    // A shell script in place of the front end.
    void UseFrontEndScript(const std::string& script) const;

    // geninst-cli --folder <this folder> `arguments`, run in / without a
    // display, as in CI; `setEnvironment` as for RunProgram.
    TProgramResult Cli(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& setEnvironment = {}) const;
};

} // namespace geninst::testing
