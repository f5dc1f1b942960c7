// gnuplot's standard error as the front end passes it on: its warnings and
// errors always, each with the line of the script it comes from, and its
// informational lines (the echo of "show", the decimal sign notice) only
// when asked for. gnuplot reading its standard input says "line 0" for
// every line, so the input marks where each command begins.
#pragma once

#include "frontend/scripttranslation.h"

#include <string>
#include <string_view>
#include <vector>

namespace geninst::frontend {

// The translated commands for gnuplot's standard input, each command that
// is not a comment after a "print" of a mark that names it.
std::string MarkedInput(const std::vector<TTranslatedCommand>& commands);

// What gnuplot wrote on its standard error when it ran MarkedInput, with
// the marks taken out: the lines of a warning or error prefixed with
// "SCRIPT line N: ", the informational lines kept only when `verbose`.
std::string ShownMessages(std::string_view written, const std::vector<TTranslatedCommand>& commands,
                          const std::string& scriptName, bool verbose);

} // namespace geninst::frontend
