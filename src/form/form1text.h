// The window's rules for texts, apart from any window toolkit: the
// application title and the completion of what is typed into ComboBox1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace geninst {

// The system's rule for putting a UTF-8 text in lower case.
using TLowerCase = std::string (*)(std::string_view text);

// The application title, the caption of the message boxes: the executable's
// file name (UTF-8, without its folder) cut at its first ".", with every
// character after the first in lower case: "GENINST.EXE" gives "Geninst",
// "geninst" stays "geninst".
std::string ApplicationTitle(std::string_view fileName, TLowerCase lowerCase);

// Typing at the end of ComboBox1's text completes it to the first preset
// whose name begins with the text, letter case ignored: the letters as
// typed, then the rest of the name, which the field shows highlighted.
struct TCompletion {
    int Index;        // the preset's row
    std::string Text; // the field's text; the highlight begins after the typed text
};

// The completion of `typed`, the text after a character was typed at its
// end; none where no name begins with it or it is empty. A completed text
// is ASCII, so its length is the same in every encoding.
std::optional<TCompletion> CompleteTypedText(std::string_view typed);

} // namespace geninst
