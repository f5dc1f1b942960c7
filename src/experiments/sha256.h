// SHA-256 (FIPS 180-4), for the digests that a suite's manifest gives of its
// instance files, so that a file changed since can be told.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace geninst {

class TSha256 {
public:
    TSha256();
    void Add(std::string_view bytes);
    // The digest of everything added, in lower-case hexadecimal; the object
    // is spent afterwards.
    std::string HexDigest();

private:
    void Compress(const unsigned char* block);

    std::array<uint32_t, 8> State_;
    std::array<unsigned char, 64> Block_{};
    std::size_t Filled_ = 0;
    uint64_t Length_ = 0; // bytes added
};

std::string Sha256Hex(std::string_view bytes);

// The digest of the file at `path`; raises the I/O failure of reading it.
std::string Sha256OfFile(const std::string& path);

} // namespace geninst
