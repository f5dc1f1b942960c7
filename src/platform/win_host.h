// The host of a real process on Windows: program folder from the
// executable, the local clock, regional settings from the user's locale.
#pragma once

#include "platform/host.h"
#include "platform/programstart.h"

namespace geninst {

// The folder of the running executable, ending in PathSeparator.
std::string ExecutableFolder();

// The user's decimal separator, date separator and short date pattern; a
// value the system does not give, or gives beyond one ASCII byte, keeps its
// fallback.
TRegionalSettings ReadRegionalSettings();

// A short date picture of the system ("dd/MM/yyyy", "d'.'M'.'yy") in the
// pattern language of the date text, with `separator` written as "/".
std::string TranslateShortDate(const std::string& picture, char separator);

class TWindowsHost : public THost {
public:
    explicit TWindowsHost(std::string programFolder = ExecutableFolder());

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
