/*
 * Looks for gnuplot along PATH and keeps the searched list as text, which NoGnuplotText quotes; an
 * unset PATH is shown as the fallback list that FindProgramOnPath searches.
 */
#include "platform/gnuplotsearch.h"

#include "platform/programstart.h"

#include <cstdlib>

namespace geninst {

TGnuplotSearch FindGnuplot() {
    const char* path = std::getenv("PATH");
    return {FindProgramOnPath("gnuplot"),
            {"PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin")},
            {}};
}

std::string ConsoleGnuplot(const std::string& found) {
    return found;
}

std::string NoGnuplotText(const TGnuplotSearch& search) {
    return "Geninst found no gnuplot on " + search.Looked.front() + ": " + GnuplotToInstall;
}

} // namespace geninst
