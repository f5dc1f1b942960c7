/*
 * Counts the set bits of the process's affinity mask (0xF0 gives 4); a failed query or zero mask
 * gives 1.
 */
#include "platform/cores.h"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace geninst {

unsigned UsableCores() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
    return 1;
}

} // namespace geninst
