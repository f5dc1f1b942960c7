/*
 * Computes SHA-256 piecewise: incoming bytes collect in a 64-byte block, each full block is folded
 * into eight 32-bit words of state, and the final call pads the message and prints those words as
 * hex. HexDigest sends its padding through Add, so data and padding share the same block, fill
 * count and compression path. Nothing resets the state, so one object serves one message. The free
 * functions wrap this for bytes in memory and for a file read in chunks.
 */
#include "experiments/sha256.h"

#include "base/failures.h"
#include "platform/file.h"

#include <vector>

namespace geninst {

namespace {

constexpr std::array<uint32_t, 64> RoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie in 1 to 31: at 0 the left shift would be by 32, which is undefined for a 32-bit
// value. The callers here pass constants from 2 to 25.
constexpr uint32_t Rotate(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

} // namespace

TSha256::TSha256()
    : State_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void TSha256::Compress(const unsigned char* block) {
    std::array<uint32_t, 64> w{};
    // Big-endian whatever the host's byte order: 61 62 63 80 becomes 0x61626380. Widening to
    // uint32_t before the shift keeps a high byte out of an int's sign bit.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = State_[0], b = State_[1], c = State_[2], d = State_[3], e = State_[4],
             f = State_[5], g = State_[6], h = State_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) +
                            ((e & f) ^ (~e & g)) + RoundConstants[i] + w[i];
        const uint32_t t2 =
            (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: going from h up to a, each variable takes its neighbour's old value
        // before that neighbour is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    State_[0] += a;
    State_[1] += b;
    State_[2] += c;
    State_[3] += d;
    State_[4] += e;
    State_[5] += f;
    State_[6] += g;
    State_[7] += h;
}

void TSha256::Add(std::string_view bytes) {
    Length_ += bytes.size();
    for (const char c : bytes) {
        Block_[Filled_++] = static_cast<unsigned char>(c);
        // A block is compressed as soon as it fills, so Filled_ is below 64 between calls and
        // HexDigest has room for its first padding byte.
        if (Filled_ == Block_.size()) {
            Compress(Block_.data());
            Filled_ = 0;
        }
    }
}

std::string TSha256::HexDigest() {
    // Taken before the padding, because Add counts padding bytes into Length_ as well.
    const uint64_t bits = Length_ * 8;
    const char one = static_cast<char>(0x80);
    Add({&one, 1});
    const char zero = 0;
    // Leaves exactly 8 bytes for the length. After 3 message bytes and the 0x80, 52 zeros follow;
    // after 60 and the 0x80, 3 zeros complete that block and 56 more go into the next.
    while (Filled_ != 56)
        Add({&zero, 1});
    // Most significant byte first. The eighth byte fills the block, so Add runs the last
    // compression and State_ is final when the loop ends.
    for (int i = 7; i >= 0; --i) {
        const char byte = static_cast<char>(bits >> (8 * i));
        Add({&byte, 1});
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const uint32_t word : State_)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += Digits[(word >> shift) & 0xf];
    return hex;
}

std::string Sha256Hex(std::string_view bytes) {
    TSha256 digest;
    digest.Add(bytes);
    return digest.HexDigest();
}

std::string Sha256OfFile(const std::string& path) {
    platform::TOwnedFile file;
    if (const int32_t code = platform::OpenFileForReading(path, file); code != 0)
        throw TIOError(code, TFailurePlace{path, 0, {}});
    TSha256 digest;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        std::size_t read = 0;
        if (const int32_t code =
                platform::ReadFile(file.Handle(), buffer.data(), buffer.size(), read);
            code != 0)
            throw TIOError(code, TFailurePlace{path, 0, {}});
        // A read of zero bytes without an error code ends the file; shorter reads than the buffer
        // are fine, since just the bytes read are added.
        if (read == 0) break;
        digest.Add({buffer.data(), read});
    }
    return digest.HexDigest();
}

} // namespace geninst
