// The host of a real process: program folder from the executable, the local
// clock, regional settings from the user's locale. Each system has its own
// implementation (posix_host.cpp, win_host.cpp).
#pragma once

#include "platform/host.h"
#include "platform/programstart.h"

namespace geninst {

// The folder of the running executable, ending in PathSeparator.
std::string ExecutableFolder();

// The user's decimal separator, date separator and short date pattern; what
// the system does not give keeps its fallback value.
TRegionalSettings ReadRegionalSettings();

class TSystemHost : public THost {
public:
    explicit TSystemHost(std::string programFolder = ExecutableFolder());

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
