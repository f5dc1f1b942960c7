// CVRP instance files in the TSPLIB layout as they are written: "KEY : value",
// "KEY: value" or with tabs around the colon, LF or CR LF line ends, a UTF-8
// byte-order mark. Taken: NAME, COMMENT, TYPE (CVRP or DCVRP), DIMENSION,
// EDGE_WEIGHT_TYPE (EUC_2D), CAPACITY, DISTANCE, SERVICE_TIME, VEHICLES,
// NODE_COORD_SECTION, DEMAND_SECTION, DEPOT_SECTION (one depot) and EOF.
// Anything else is refused at its line, and nothing of such a file is used.
#pragma once

#include "base/failures.h"
#include "instance/cvrpinstance.h"

#include <string>

namespace geninst {

// An instance file that cannot be read, at its line and the word at fault.
class TInstanceFileError : public TFailure {
public:
    TInstanceFileError(const std::string& path, int64_t line, std::string message,
                       std::string token = {})
        : TFailure(std::move(message), {path, line, std::move(token)}) {}
};

// Reads the whole file. Raises TInstanceFileError for a form it does not
// take or a file that breaks the layout, and the text layer's failures for
// the file itself.
TCvrpInstance ReadCvrpInstance(const std::string& path);

} // namespace geninst
