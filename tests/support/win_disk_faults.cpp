// The disk's faults on Windows: none here, DiskFaults is false; a Windows
// test that needs the system's calls taken over does it itself.
#include "support/disk_faults.h"

namespace geninst::testing {

void FillDiskAt(const std::string&) {}
void EmptyDiskAt(const std::string&) {}
TDiskCalls::TDiskCalls(const std::string&) {}
TDiskCalls::~TDiskCalls() = default;
std::vector<std::string> TDiskCalls::Calls() const {
    return {};
}
void KillBeforePlacingAt(const std::string&) {}

} // namespace geninst::testing
