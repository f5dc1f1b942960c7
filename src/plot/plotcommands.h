// Instance and solution representation: "Data.dat" and "genere.plt" in the
// tmp folder, then gnuplot started on them.
#pragma once

#include "platform/host.h"

#include <cstdint>

namespace geninst {

// Both end by asking the host to start gnuplot's front end and return
// without waiting for it.
void ShowInstance(THost& host, int32_t A, int32_t B);
void ShowSolution(THost& host, int32_t A, int32_t B);

} // namespace geninst
