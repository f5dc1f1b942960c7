// Texts at the Windows boundary: UTF-8 inside the program, UTF-16 at the
// system (win_text.cpp). A POSIX system takes the program's UTF-8 as it is,
// so there is no posix_text.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace geninst::platform {

std::wstring WideText(const std::string& text);
std::string Utf8Text(const std::wstring& text);
std::string Utf8Text(const wchar_t* text, std::size_t length);

// The UTF-16 text of `pending` followed by the UTF-8 `bytes`, up to their
// last whole character: the start of a character that the end of `bytes`
// cuts off stays in `pending` for the next piece.
std::wstring WideTextOfPiece(std::string& pending, std::string_view bytes);

// `text` in the ANSI code page, character for character: nothing when the
// code page lacks one of its characters (no best-fit look-alikes).
std::optional<std::string> AnsiText(const std::wstring& text);

// The first character of `text` that the ANSI code page lacks, in UTF-8;
// empty when it has them all.
std::string FirstBeyondAnsi(const std::wstring& text);

// One argument of a command line, quoted as the C runtime's parser reads
// it back.
std::wstring QuotedArgument(const std::wstring& argument);

// The system's own text for an error number, without its line end.
std::string SystemErrorText(unsigned long error);

} // namespace geninst::platform
