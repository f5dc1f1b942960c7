// The words a fuzz target gives the command line: whatever the parser takes
// from them as a path stays inside the scratch folder.
#include "support/confinedwords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace geninst::testing {
namespace {

// Ends in a slash because the expected texts and PathsTakenFrom append to it directly: Root + "x"
// has to read /scratch/run/x.
const std::string Root = "/scratch/run/";

struct TConfinedCase {
    const char* Word;
    std::string Confined;
};

class ConfinedWordTest : public ::testing::TestWithParam<TConfinedCase> {};

TEST_P(ConfinedWordTest, GivesTheWordInsideTheRoot) {
    EXPECT_EQ(ConfinedWord(GetParam().Word, Root), GetParam().Confined);
}

// The cases fix two rules. A run of slashes that opens the word or directly follows an '=' becomes
// Root, so a=/b=//c changes twice while a/b=c/d stays. Dots are paired from the left and the
// second of each pair becomes '_': three dots give "._." and four give "._._", so no two dots stay
// side by side.
INSTANTIATE_TEST_SUITE_P(
    Words, ConfinedWordTest,
    ::testing::Values(TConfinedCase{"generate", "generate"}, TConfinedCase{"", ""},
                      TConfinedCase{"Data/x.vrp", "Data/x.vrp"}, TConfinedCase{"-h", "-h"},
                      TConfinedCase{"/", Root}, TConfinedCase{"/etc/passwd", Root + "etc/passwd"},
                      TConfinedCase{"///etc//x", Root + "etc//x"},
                      TConfinedCase{"--folder=/", "--folder=" + Root},
                      TConfinedCase{"--output=/etc/x", "--output=" + Root + "etc/x"},
                      TConfinedCase{"--output==/x", "--output==" + Root + "x"},
                      TConfinedCase{"a=/b=//c", "a=" + Root + "b=" + Root + "c"},
                      TConfinedCase{"a/b=c/d", "a/b=c/d"}, TConfinedCase{"..", "._"},
                      TConfinedCase{"../x", "._/x"}, TConfinedCase{"a/../../b", "a/._/._/b"},
                      TConfinedCase{"...", "._."}, TConfinedCase{"....", "._._"},
                      TConfinedCase{"--folder=..", "--folder=._"},
                      TConfinedCase{"/../..", Root + "._/._"}, TConfinedCase{"./x", "./x"}));

// Where a path that the parser takes from `word` leads, from the root as the
// working folder: the whole word, or what follows its first '=' (an option's
// value written "--name=value").
std::vector<std::filesystem::path> PathsTakenFrom(const std::string& word) {
    // The whole word stays a candidate even when it holds an '=', since it may be read as a plain
    // argument: "x=/a" is tried as "x=/a" and as "/a".
    std::vector<std::string> values{word};
    if (const std::size_t equals = word.find('='); equals != std::string::npos)
        values.push_back(word.substr(equals + 1));
    std::vector<std::filesystem::path> paths;
    // Normalising works on the text alone, so the root need not exist on disk; a ".." that climbs
    // out shows as a path without the root in front.
    for (const std::string& value : values)
        paths.push_back(std::filesystem::path(value.starts_with('/') ? value : Root + value)
                            .lexically_normal());
    return paths;
}

TEST(ConfinedWords, LeaveNoPathOutsideTheRoot) {
    const std::vector<std::string> words{
        "/",       "//",         "/..",        "..",           "../..",        "a/../..",
        "./../x",  ".../...",    "--folder=/", "--folder=/..", "--output=../", "--sol=//etc",
        "=/",      "==/..",      "x=..",       "--a=/./../",   "/.//./../",    ".%2e/",
        "a/./..b", "--output=.."};
    for (const std::string& confined : ConfinedWords(words, Root)) {
        // Stricter than the path check below: a/../b would end inside the root, yet a ".." left in
        // the word fails here.
        EXPECT_EQ(confined.find(".."), std::string::npos) << confined;
        for (const std::filesystem::path& path : PathsTakenFrom(confined))
            EXPECT_TRUE(path.string().starts_with(Root) || path.string() + "/" == Root)
                << confined << " leads to " << path;
    }
}

} // namespace
} // namespace geninst::testing
