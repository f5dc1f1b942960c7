// The comma-separated files of an experiment: a record a line, fields in
// double quotes where they hold a comma or a quote (a quote doubled inside
// them), as spreadsheets write them; the columns found by the names of the
// header line.
#pragma once

#include "base/failures.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace geninst {

// A manifest or reference file that cannot be read: the cause, at the file
// and the line (0 for the file as a whole).
class TExperimentFileError : public TFailure {
public:
    TExperimentFileError(const std::string& path, int64_t line, std::string message)
        : TFailure(std::move(message), {path, line, {}}) {}
};

// The fields of one line; false when a quoted field does not end, or has
// more after its closing quote than a comma.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields);

// `text` as one field: as it is, or quoted where it holds a comma, a quote
// or a line end.
std::string CsvField(std::string_view text);

// The whole of a field (or of a record's value) as an integer: no space,
// no '+', nothing after it.
template <class T> bool FieldInteger(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The whole field as a finite number, as FieldInteger reads an integer.
bool FieldReal(std::string_view text, double& value);

// The rows of a CSV text after its header line, blank lines passed over.
// A line ends at LF, CR LF or a CR alone. Every failure is a
// TExperimentFileError at the line.
class TCsvTable {
public:
    // `header` says what the first line is, for the failure of an empty text.
    TCsvTable(std::string_view text, std::string path, std::string_view header);

    // The place of the column `name`; -1 when there is none.
    int Find(std::string_view name) const;
    // The place of the column `name`, or a failure when there is none.
    int Column(std::string_view name) const;

    // The next row that is not blank; false at the end of the text. A row
    // has as many fields as the header.
    bool Next();

    // The field of the column at `column`; empty for -1.
    const std::string& Field(int column) const;

    int64_t Line() const { return Line_; }

    [[noreturn]] void Fail(const std::string& message) const {
        throw TExperimentFileError(Path_, Line_, message);
    }

private:
    bool NextLine(std::string_view& line);

    std::string_view Text_;
    std::string Path_;
    std::size_t At_ = 0;
    int64_t Line_ = 0;
    std::vector<std::string> Header_;
    std::vector<std::string> Fields_;
};

} // namespace geninst
