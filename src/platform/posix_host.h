// The host of a real process on a POSIX system: program folder from the
// executable, the local clock, regional settings from the locale.
#pragma once

#include "platform/host.h"
#include "platform/programstart.h"

namespace geninst {

// The folder of /proc/self/exe, ending in PathSeparator.
std::string ExecutableFolder();

// The regional settings of the user's locale (LC_ALL, LC_NUMERIC, LC_TIME,
// LANG); the C and POSIX locales give the fallback values.
TRegionalSettings ReadRegionalSettings();

class TPosixHost : public THost {
public:
    explicit TPosixHost(std::string programFolder = ExecutableFolder());

    std::string ProgramFolder() const override { return ProgramFolder_; }
    TLocalDateTime Now() const override;
    const TRegionalSettings& RegionalSettings() const override { return Settings_; }
    void ReloadRegionalSettings() { Settings_ = ReadRegionalSettings(); }
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

private:
    std::string ProgramFolder_;
    TRegionalSettings Settings_;
};

} // namespace geninst
