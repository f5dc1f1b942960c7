// The two message boxes of the program. Both are modal for the whole
// application, carry the application title as caption and have one "OK".
#pragma once

#include <string>

namespace geninst {

// The simple message box: no icon; "OK" answers Enter and Escape.
void ShowSimpleMessage(const std::string& text);

// The failure box: the stop icon and `text` (a failure's FailureBoxText).
void ShowFailureBox(const std::string& text);

} // namespace geninst
