// UTF-8 written to a console in pieces, as the command line's outputs write
// it: each piece reaches the console as the UTF-16 of its whole characters,
// and a character that the end of a piece cuts off waits for the rest.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using geninst::platform::WideTextOfPiece;

TEST(ConsoleText, ACharacterCutBetweenTwoWritesShowsOnceWhole) {
    const struct {
        const char* Case;
        std::vector<std::string> Pieces;
        std::vector<std::wstring> Shown; // what each piece gives the console
    } cases[] = {
        {"whole", {"Jos\xC3\xA9\\\n"}, {L"Jos\u00E9\\\n"}},
        {"two bytes cut after the first", {"Jos\xC3", "\xA9\\"}, {L"Jos", L"\u00E9\\"}},
        {"three bytes cut after one", {"\xE2", "\x82\xAC!"}, {L"", L"\u20AC!"}},
        {"three bytes cut after two", {"a\xE2\x82", "\xAC"}, {L"a", L"\u20AC"}},
        {"four bytes, one a write",
         {"\xF0", "\x9D", "\x84", "\x9E"},
         {L"", L"", L"", L"\U0001D11E"}},
        {"a character after a cut one", {"\xC3", "\xA8s\xC3\xA9"}, {L"", L"\u00E8s\u00E9"}},
        // Bytes that start no character are shown as such, never held back.
        {"a lone byte of the inside of a character", {"x\xA9", "y"}, {L"x\uFFFD", L"y"}},
        {"a cut character that no rest follows", {"\xC3", "A"}, {L"", L"\uFFFDA"}},
    };
    for (const auto& c : cases) {
        std::string pending;
        for (std::size_t i = 0; i < c.Pieces.size(); ++i)
            EXPECT_EQ(WideTextOfPiece(pending, c.Pieces[i]), c.Shown[i])
                << c.Case << ", piece " << i;
        EXPECT_EQ(pending, "") << c.Case;
    }
}
