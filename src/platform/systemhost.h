// The host of a real process: program folder from the executable, the local
// clock, regional settings from the user's locale, programs started
// detached. It makes no system call of its own: each comes from the header
// of its interface.
#pragma once

#include "platform/host.h"
#include "platform/programfolder.h"
#include "platform/regional.h"

namespace geninst {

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
