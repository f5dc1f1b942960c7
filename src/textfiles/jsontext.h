// Text for JSON documents.
#pragma once

#include <string>
#include <string_view>

namespace geninst {

// A text as a JSON string: UTF-8 as it is, with only the quote, the
// backslash and the control characters escaped. Bytes that are no part of a
// UTF-8 character are taken as Latin-1 letters, so that any file content
// gives valid JSON.
std::string JsonString(std::string_view text);

} // namespace geninst
