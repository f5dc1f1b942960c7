// The comma-separated files of an experiment: a record a line, fields in
// double quotes where they hold a comma or a quote (a quote doubled inside
// them), as spreadsheets write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace geninst {

// The fields of one line; false when a quoted field does not end, or has
// more after its closing quote than a comma.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields);

// `text` as one field: as it is, or quoted where it holds a comma, a quote
// or a line end.
std::string CsvField(std::string_view text);

} // namespace geninst
