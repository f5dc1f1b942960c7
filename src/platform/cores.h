// The processors this process may run on.
#pragma once

namespace geninst {

// How many processors the process may run on: those of its affinity (a
// job of a cluster, taskset), not all of the machine's; at least 1.
unsigned UsableCores();

} // namespace geninst
