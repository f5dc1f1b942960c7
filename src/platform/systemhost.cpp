/*
 * Reads the regional settings once at construction, while the clock is read afresh on each call.
 */
#include "platform/systemhost.h"

#include "platform/clock.h"
#include "platform/programstart.h"

namespace geninst {

TSystemHost::TSystemHost(std::string programFolder)
    : ProgramFolder_(std::move(programFolder)), Settings_(ReadRegionalSettings()) {}

TLocalDateTime TSystemHost::Now() const {
    return LocalNow();
}

bool TSystemHost::StartProgram(const std::string& program, const std::string& parameter,
                               const std::string& workingFolder) {
    // No `failure` is passed, so the system's reason is dropped.
    return StartDetached(program, parameter, workingFolder);
}

} // namespace geninst
