#include "platform/gnuplotsearch.h"

#include "platform/programstart.h"

#include <cstdlib>

namespace geninst {

TGnuplotSearch FindGnuplot() {
    const char* path = std::getenv("PATH");
    return {FindProgramOnPath("gnuplot"),
            {"PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin")}};
}

} // namespace geninst
