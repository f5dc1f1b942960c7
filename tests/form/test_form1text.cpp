// The window's text rules, once for every face: the application title and
// the completion of what is typed into ComboBox1.
#include "form/form1text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace geninst;

namespace {

// Lower case for ASCII letters and for "É", enough for the cases below.
std::string LowerCase(std::string_view text) {
    std::string lower;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at, 2) == "\xC3\x89") {
            lower += "\xC3\xA9";
            ++at;
        } else {
            const char c = text[at];
            lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return lower;
}

} // namespace

TEST(Form1Text, ApplicationTitle) {
    const struct {
        const char* FileName;
        const char* Title;
    } cases[] = {
        {"GENINST.EXE", "Geninst"},
        {"geninst.exe", "geninst"},
        {"geninst", "geninst"},
        {"GenInst.test.exe", "Geninst"},      // cut at the first "."
        {"\xC3\x89TUDE.EXE", "\xC3\x89tude"}, // the first character as it stands, whole
        {"a\xC3\x89", "a\xC3\xA9"},           // the others in lower case
        {"x", "x"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitle(c.FileName, LowerCase), c.Title) << c.FileName;
}

TEST(Form1Text, TypingCompletesToTheFirstPresetThatBeginsWithTheText) {
    const struct {
        const char* Typed;
        std::optional<TCompletion> Completion;
    } cases[] = {
        {"h", TCompletion{0, "h1"}}, // the first of the five, the letters as typed
        {"H", TCompletion{0, "H1"}},  {"h3", TCompletion{2, "h3"}},
        {"H5", TCompletion{4, "H5"}}, {"", std::nullopt},
        {"H6", std::nullopt},         {"H1x", std::nullopt}, // longer than every name
        {"x", std::nullopt},          {"1", std::nullopt},
        {"\xC4\xA5", std::nullopt}, // another letter, whatever its case
    };
    for (const auto& c : cases) {
        const std::optional<TCompletion> got = CompleteTypedText(c.Typed);
        ASSERT_EQ(got.has_value(), c.Completion.has_value()) << c.Typed;
        if (!got) continue;
        EXPECT_EQ(got->Index, c.Completion->Index) << c.Typed;
        EXPECT_EQ(got->Text, c.Completion->Text) << c.Typed;
    }
}
