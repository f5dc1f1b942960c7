// The manifest's digests: the standard's own examples, the block edges
// where the padding takes one block or two, and files digested by sha256sum.
#include "experiments/sha256.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace geninst;
using geninst::testing::TTempFolder;

namespace {

struct TKnown {
    std::string Bytes;
    const char* Digest;
};

// A text of `length` bytes that is not all one byte.
std::string Pattern(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('!' + (i * 7) % 90);
    return text;
}

} // namespace

TEST(Sha256, KnownDigests) {
    const TKnown known[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const TKnown& k : known) {
        SCOPED_TRACE(k.Bytes.size());
        EXPECT_EQ(Sha256Hex(k.Bytes), k.Digest);
    }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    const std::string text = Pattern(1000);
    for (const std::size_t cut : {0u, 1u, 55u, 63u, 64u, 65u, 999u}) {
        TSha256 digest;
        digest.Add(std::string_view(text).substr(0, cut));
        digest.Add(std::string_view(text).substr(cut));
        EXPECT_EQ(digest.HexDigest(), Sha256Hex(text)) << "cut at " << cut;
    }
}

#ifndef _WIN32
TEST(Sha256, FilesAsSha256sumDigestsThem) {
    TTempFolder folder;
    // Around the lengths where the length field no longer fits the last block,
    // and a file longer than the reading buffer.
    for (const std::size_t length : {0u, 55u, 56u, 63u, 64u, 119u, 120u, 200000u}) {
        SCOPED_TRACE(length);
        const std::string path = folder.Path() + "f" + std::to_string(length);
        {
            std::ofstream out(path, std::ios::binary);
            out << Pattern(length);
        }
        const geninst::testing::TProgramResult sum =
            geninst::testing::RunProgram({"/usr/bin/sha256sum", path}, "/");
        ASSERT_EQ(sum.Exit, 0) << sum.Err;
        EXPECT_EQ(Sha256OfFile(path), sum.Out.substr(0, 64));
    }
}
#endif

TEST(Sha256, AMissingFileIsAnIOError) {
    TTempFolder folder;
    const auto failure =
        geninst::testing::IOFailureOf([&] { Sha256OfFile(folder.Path() + "missing"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 2);
}
