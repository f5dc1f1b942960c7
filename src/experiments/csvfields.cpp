/*
 * Splits comma-separated text into records and fields, and quotes fields for writing. TCsvTable
 * reads the header line in its constructor, then each call of Next replaces the current row, whose
 * fields are fetched by the column places that Find or Column gave. Lines are cut before quotes
 * are looked at, so a record is one line. The table keeps only a view of the text, which must
 * outlive it.
 */
#include "experiments/csvfields.h"

#include <cmath>

namespace geninst {

bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t at = 0;
    for (;;) {
        std::string field;
        // A quote opens a quoted field only as its first character; further on in a bare field it
        // is ordinary text.
        if (at < line.size() && line[at] == '"') {
            ++at;
            for (;;) {
                if (at >= line.size()) return false;
                if (line[at] == '"') {
                    // Two quotes stand for one and the field goes on; a single one closes it.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += line[at++];
            }
            if (at < line.size() && line[at] != ',') return false;
        } else {
            const std::size_t comma = line.find(',', at);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            field.assign(line.substr(at, end - at));
            at = end;
        }
        fields.push_back(std::move(field));
        // A comma at the end of the line leads to one more round, which adds an empty field: "a,"
        // has two fields, and an empty line has one.
        if (at >= line.size()) return true;
        ++at; // the comma
    }
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

bool FieldReal(std::string_view text, double& value) {
    // from_chars also reads "inf" and "nan" into a double, so the value is tested as well.
    return FieldInteger(text, value) && std::isfinite(value);
}

TCsvTable::TCsvTable(std::string_view text, std::string path, std::string_view header)
    : Text_(text), Path_(std::move(path)) {
    std::string_view line;
    if (!NextLine(line)) Fail("an empty file, without " + std::string(header));
    if (!SplitCsvLine(line, Header_)) Fail("the header line does not read as CSV");
}

bool TCsvTable::NextLine(std::string_view& line) {
    if (At_ >= Text_.size()) return false;
    std::size_t end = Text_.find_first_of("\r\n", At_);
    if (end == std::string_view::npos) end = Text_.size();
    line = Text_.substr(At_, end - At_);
    // CR LF is stepped over as one line end, so it does not count as an extra blank line. At_ may
    // pass the end of the text by one, which the test at the top allows for.
    At_ = end + (end + 1 < Text_.size() && Text_[end] == '\r' && Text_[end + 1] == '\n' ? 2 : 1);
    ++Line_;
    return true;
}

int TCsvTable::Find(std::string_view name) const {
    for (std::size_t i = 0; i < Header_.size(); ++i)
        if (Header_[i] == name) return static_cast<int>(i);
    return -1;
}

int TCsvTable::Column(std::string_view name) const {
    const int column = Find(name);
    if (column < 0) Fail("no column " + std::string(name) + " in the header line");
    return column;
}

bool TCsvTable::Next() {
    std::string_view line;
    while (NextLine(line)) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (!SplitCsvLine(line, Fields_)) Fail("the line does not read as CSV");
        // Field indexes without a check of its own and relies on this equality.
        if (Fields_.size() != Header_.size())
            Fail(std::to_string(Fields_.size()) + " fields, not " + std::to_string(Header_.size()));
        return true;
    }
    return false;
}

const std::string& TCsvTable::Field(int column) const {
    // Static, because a reference to it is returned. A reference to a real field holds only until
    // the next call of Next.
    static const std::string none;
    return column < 0 ? none : Fields_[static_cast<std::size_t>(column)];
}

} // namespace geninst
