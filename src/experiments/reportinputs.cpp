#include "experiments/reportinputs.h"

#include "experiments/csvfields.h"
#include "vrplib/checker.h"
#include "vrplib/solverlines.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

namespace geninst {

namespace {

// The lines of a CSV file after its header, each split into its fields,
// with the columns' places found by name.
class TCsvRows {
public:
    explicit TCsvRows(const std::string& path) : Lines_(path) {
        std::string_view line;
        if (!Lines_.Next(line)) Fail("the file is empty: a header line is expected");
        if (!SplitCsvLine(line, Header_)) Fail("the header line does not read as CSV");
    }

    // The place of the column `name`; -1 when there is none, or a failure
    // when it is `required`.
    int Column(std::string_view name, bool required) {
        for (std::size_t i = 0; i < Header_.size(); ++i)
            if (Header_[i] == name) return static_cast<int>(i);
        if (required) Fail("no column " + std::string(name) + " in the header line");
        return -1;
    }

    // The next row that is not blank; false at the end of the file.
    bool Next() {
        std::string_view line;
        while (Lines_.Next(line)) {
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            if (!SplitCsvLine(line, Fields_)) Fail("the line does not read as CSV");
            return true;
        }
        return false;
    }

    // The field of the column at `column`; empty where the row ends before.
    std::string Field(int column) const {
        if (column < 0 || static_cast<std::size_t>(column) >= Fields_.size()) return {};
        return Fields_[static_cast<std::size_t>(column)];
    }

    int64_t Line() const { return Lines_.Number(); }

    [[noreturn]] void Fail(const std::string& message) const {
        throw TExperimentFileError(Lines_.Path(), Lines_.Number(), message);
    }

private:
    TSolverFileLines Lines_;
    std::vector<std::string> Header_;
    std::vector<std::string> Fields_;
};

int32_t IntegerField(const TCsvRows& rows, int column, const char* name, int32_t lowest) {
    const std::string text = rows.Field(column);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest)
        rows.Fail(std::string(name) + " '" + text + "' is no integer of at least " +
                  std::to_string(lowest));
    return value;
}

// Letters, digits and the few signs that every system takes in a file name.
bool IsFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '+';
        if (!plain) return false;
    }
    return true;
}

// A real of the column at `column`: absent when the field is empty.
std::optional<double> RealField(const TCsvRows& rows, int column, const char* name,
                                bool zeroTaken) {
    const std::string text = rows.Field(column);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0 || (value == 0 && !zeroTaken))
        rows.Fail(std::string(name) + " '" + text + "' is no number " +
                  (zeroTaken ? "of at least 0" : "above 0"));
    return value;
}

} // namespace

std::vector<TManifestInstance> ReadManifest(const std::string& path) {
    TCsvRows rows(path);
    const int instance = rows.Column("instance", true), file = rows.Column("file", true),
              a = rows.Column("a", true), b = rows.Column("b", true),
              capacity = rows.Column("capacity", true), sha256 = rows.Column("sha256", false),
              maxDistance = rows.Column("max_distance", false),
              serviceTime = rows.Column("service_time", false),
              vehicles = rows.Column("vehicles", false), rounding = rows.Column("rounding", false);
    std::vector<TManifestInstance> instances;
    std::set<std::string> names;
    while (rows.Next()) {
        TManifestInstance row;
        row.Line = rows.Line();
        row.Name = rows.Field(instance);
        if (!IsFolderName(row.Name))
            rows.Fail("the instance name '" + row.Name +
                      "' is no folder name (letters, digits, '_', '.', '-', '+')");
        if (!names.insert(row.Name).second)
            rows.Fail("the instance " + row.Name + " is listed twice");
        row.File = rows.Field(file);
        row.Sha256 = rows.Field(sha256);
        row.A = IntegerField(rows, a, "a", 1);
        row.B = IntegerField(rows, b, "b", 1);
        // The family's largest instance; the file itself is what is checked.
        if (int64_t{row.A} * row.B > 10000)
            rows.Fail("the instance " + row.Name + " has more than 10000 customers (A x B)");
        row.Capacity = IntegerField(rows, capacity, "capacity", 1);
        if (!rows.Field(vehicles).empty())
            row.Vehicles = IntegerField(rows, vehicles, "vehicles", 1);
        row.Limits.MaxDistance = RealField(rows, maxDistance, "max_distance", false);
        row.Limits.ServiceTime = RealField(rows, serviceTime, "service_time", true);
        if (const std::string name = rows.Field(rounding); !name.empty()) {
            row.Rounding = RoundingNamed(name);
            if (!row.Rounding) rows.Fail("unknown rounding '" + name + "'");
        }
        instances.push_back(std::move(row));
    }
    return instances;
}

std::map<std::string, double> ReadReferenceCosts(const std::string& path) {
    TCsvRows rows(path);
    const int instance = rows.Column("instance", true), cost = rows.Column("cost", true);
    std::map<std::string, double> costs;
    while (rows.Next()) {
        const std::string name = rows.Field(instance);
        const std::string text = rows.Field(cost);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            !std::isfinite(value) || !(value > 0))
            rows.Fail("the cost '" + text + "' of " + name + " is no number above 0");
        if (!costs.emplace(name, value).second)
            rows.Fail("the instance " + name + " is listed twice");
    }
    return costs;
}

} // namespace geninst
