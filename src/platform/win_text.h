// Texts at the Windows boundary: UTF-8 inside the program, UTF-16 at the
// system.
#pragma once

#include <string>

namespace geninst::platform {

std::wstring WideText(const std::string& text);
std::string Utf8Text(const std::wstring& text);
std::string Utf8Text(const wchar_t* text, std::size_t length);

// One argument of a command line, quoted as the C runtime's parser reads
// it back.
std::wstring QuotedArgument(const std::wstring& argument);

// The system's own text for an error number, without its line end.
std::string SystemErrorText(unsigned long error);

} // namespace geninst::platform
