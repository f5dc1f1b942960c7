/*
 * Counts the processors in the affinity mask on Linux, else takes the standard library's figure.
 */
#include "platform/cores.h"

#include <sched.h>
#include <thread>

namespace geninst {

unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call fails where the kernel's mask outgrows cpu_set_t.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    const unsigned all = std::thread::hardware_concurrency();
    // 0 means unknown.
    return all > 0 ? all : 1;
}

} // namespace geninst
