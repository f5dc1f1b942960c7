// Instance file generation: the point set, the preset's data line from the
// source data file, and the instance file built from both.
#pragma once

#include "platform/host.h"

#include <cstdint>
#include <string>

namespace geninst {

// "Fendru_H_<preset>_Instance_<A>_<B>.txt"
std::string InstanceFileName(int32_t A, int32_t B, uint8_t preset);

// The program folder's Data/ followed by InstanceFileName.
std::string InstanceFilePath(const THost& host, int32_t A, int32_t B, uint8_t preset);

// Writes the instance file from Data/Data_From_Fendru.txt. Returns the data
// line's point count, which the file's header gives: it has that many point
// lines (none when it is not positive), whatever A x B is.
int32_t GenerateInstanceFile(THost& host, int32_t A, int32_t B, uint8_t Preset);

} // namespace geninst
