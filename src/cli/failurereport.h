// How geninst-cli says a failure: what it concerns and, where the cause is a
// known one, what to change, on a line before the failure box's text.
#pragma once

#include "base/failures.h"
#include "cli/output.h"

#include <string>

namespace geninst::cli {

// On `err`: the line about the failure's place and cause, when there is
// one, then the failure box's text as the last line. `programFolder` is the
// one the command worked in; empty when it failed before choosing one.
void ReportFailure(const TFailure& failure, const std::string& programFolder, TOutputText& err);

// What to change, for the causes that are known; empty otherwise.
std::string FailureHint(const TFailure& failure, const std::string& programFolder);

} // namespace geninst::cli
