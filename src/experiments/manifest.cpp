/*
 * Writes a suite's manifest as CSV and JSON and reads the CSV back into the same rows.
 * ReadManifest goes through TCsvTable for lines and fields, and through TManifestFields for typed
 * values, whose strictness depends on whether all columns are asked for or only those of the
 * report. Failures are raised through the table, so they carry the line being read. The writers
 * and the reader share the column names, so a column has to be changed in all of them and in
 * ManifestHeader.
 */
#include "experiments/manifest.h"

#include "experiments/csvfields.h"
#include "vrplib/checker.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <type_traits>

namespace geninst {

namespace {

std::string Number(int64_t value) {
    return std::to_string(value);
}

// `absent` is what stands for no value: an empty field in the CSV, null in the JSON. Doubles go
// through ManifestNumber, since std::to_string would cut them to six decimals.
template <class T> std::string Optional(const std::optional<T>& value, const char* absent) {
    if (!value) return absent;
    if constexpr (std::is_same_v<T, double>)
        return ManifestNumber(*value);
    else
        return Number(*value);
}

// A text as a JSON string. The manifest's texts are ours, but a version or
// a folder may hold anything.
std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char Digits[] = "0123456789abcdef";
            json += "\\u00";
            json += Digits[(c >> 4) & 0xf];
            json += Digits[c & 0xf];
        } else {
            json += c;
        }
    }
    return json + '"';
}

// Letters, digits and the few signs that every system takes in a file name.
bool IsFolderName(const std::string& name) {
    // "." and ".." consist of allowed signs but name the folder itself and its parent, so they are
    // refused by name. Separators fail the test below.
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '+';
        if (!plain) return false;
    }
    return true;
}

// The fields of a manifest's row by their columns' names.
class TManifestFields {
public:
    TManifestFields(TCsvTable& table, TManifestColumns columns)
        : Table_(table), All_(columns == TManifestColumns::All) {}

    // The column's place; -1 for a column that may be left out.
    int Column(const char* name, bool report) const {
        // For the report, `report` marks a column it cannot do without; any other may be missing
        // and gives -1, which Field answers with an empty text. With All the flag does not count,
        // and a missing column means that the file is no suite's manifest.
        if (!All_) return report ? Table_.Column(name) : Table_.Find(name);
        const int column = Table_.Find(name);
        if (column < 0) Table_.Fail("not the header of a suite's manifest");
        return column;
    }

    // An empty field is no integer and fails here, so a column that may be left out has to go
    // through OptionalInteger. T sets the range too: a number too large for it does not read.
    template <class T> T Integer(int column, const char* name, T lowest) const {
        const std::string& text = Table_.Field(column);
        T value{};
        const bool read = FieldInteger(text, value);
        // A suite reads back what it wrote itself: its words say which column.
        if (!read && All_) Table_.Fail(std::string("no integer in ") + name + ": '" + text + "'");
        if (!read || value < lowest)
            Table_.Fail(std::string(name) + " '" + text + "' is no integer of at least " +
                        std::to_string(lowest));
        return value;
    }

    // Only an empty field counts as absent; "0" is given and fails, since the lowest value is 1.
    template <class T> std::optional<T> OptionalInteger(int column, const char* name) const {
        if (Table_.Field(column).empty()) return std::nullopt;
        return Integer<T>(column, name, 1);
    }

    // Empty means absent, as in OptionalInteger. With zeroTaken false a 0 is refused, as for a
    // distance limit; with true it is kept as a value, distinct from an absent one, as for a
    // service time.
    std::optional<double> Real(int column, const char* name, bool zeroTaken) const {
        const std::string& text = Table_.Field(column);
        if (text.empty()) return std::nullopt;
        double value = 0;
        const bool read = FieldReal(text, value);
        if (!read && All_) Table_.Fail(std::string("no number in ") + name + ": '" + text + "'");
        if (!read || value < 0 || (value == 0 && !zeroTaken))
            Table_.Fail(std::string(name) + " '" + text + "' is no number " +
                        (zeroTaken ? "of at least 0" : "above 0"));
        return value;
    }

private:
    TCsvTable& Table_;
    bool All_;
};

} // namespace

// For capacity 10 and demands 6, 6, 6 the load gives (18 + 9) / 10 = 2, but no two of them fit
// together, so the result is 3. The capacity has to be above 0, as it is the divisor.
int64_t VehiclesLowerBound(const std::vector<int32_t>& demands, int32_t capacity) {
    int64_t total = 0, large = 0;
    for (const int32_t demand : demands) {
        total += demand;
        // Doubled in 64 bits, so a large demand does not overflow. Exactly half does not count:
        // two demands of 5 share a vehicle of 10.
        if (int64_t{demand} * 2 > capacity) ++large;
    }
    const int64_t byLoad = (total + capacity - 1) / capacity;
    return std::max(byLoad, large);
}

std::string ManifestNumber(double value) {
    // Room for the largest double written out without an exponent.
    char text[400];
    // Without a precision, to_chars gives the fewest digits that read back as the same double: 2.5
    // gives "2.5" and 100 gives "100". It writes no closing zero, so the string is built from the
    // two pointers.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return {text, result.ptr};
}

// The order of the fields has to be that of ManifestHeader. The texts are quoted where needed, but
// Sha256 is written as it is and so must hold no comma, quote or line end.
std::string ManifestCsv(const std::vector<TManifestRow>& rows) {
    std::string csv = std::string(ManifestHeader) + "\n";
    for (const TManifestRow& row : rows)
        csv += CsvField(row.Instance) + ',' + CsvField(row.File) + ',' + row.Sha256 + ',' +
               Number(row.A) + ',' + Number(row.B) + ',' + Number(row.Customers) + ',' +
               Number(row.Capacity) + ',' + Optional(row.MaxDistance, "") + ',' +
               Optional(row.ServiceTime, "") + ',' + Optional(row.Vehicles, "") + ',' +
               Number(row.TotalDemand) + ',' + Number(row.VehiclesLowerBound) + ',' +
               CsvField(row.Rounding) + ',' + CsvField(row.Version) + '\n';
    return csv;
}

// `version` stands at the top, while each row carries a version of its own, which need not be the
// same.
std::string ManifestJson(const std::vector<TManifestRow>& rows, const std::string& version) {
    std::string json = "{\"version\": " + JsonString(version) + ", \"instances\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TManifestRow& row = rows[i];
        // The separator goes before a row, so none is left hanging after the last one.
        json += i == 0 ? "\n  " : ",\n  ";
        json += "{\"instance\": " + JsonString(row.Instance) +
                ", \"file\": " + JsonString(row.File) + ", \"sha256\": " + JsonString(row.Sha256) +
                ", \"a\": " + Number(row.A) + ", \"b\": " + Number(row.B) +
                ", \"customers\": " + Number(row.Customers) +
                ", \"capacity\": " + Number(row.Capacity) +
                ", \"max_distance\": " + Optional(row.MaxDistance, "null") +
                ", \"service_time\": " + Optional(row.ServiceTime, "null") +
                ", \"vehicles\": " + Optional(row.Vehicles, "null") +
                ", \"total_demand\": " + Number(row.TotalDemand) +
                ", \"vehicles_lower_bound\": " + Number(row.VehiclesLowerBound) +
                ", \"rounding\": " + JsonString(row.Rounding) +
                ", \"version\": " + JsonString(row.Version) + "}";
    }
    return json + (rows.empty() ? "]}\n" : "\n]}\n");
}

std::vector<TManifestRow> ReadManifest(std::string_view text, const std::string& path,
                                       TManifestColumns columns) {
    TCsvTable table(text, path, "the manifest's header");
    const TManifestFields fields(table, columns);
    // The five columns marked true are those the report needs. The places are looked up once for
    // all rows, so the header may have its columns in another order.
    const int instance = fields.Column("instance", true), file = fields.Column("file", true),
              sha256 = fields.Column("sha256", false), a = fields.Column("a", true),
              b = fields.Column("b", true), customers = fields.Column("customers", false),
              capacity = fields.Column("capacity", true),
              maxDistance = fields.Column("max_distance", false),
              serviceTime = fields.Column("service_time", false),
              vehicles = fields.Column("vehicles", false),
              totalDemand = fields.Column("total_demand", false),
              lowerBound = fields.Column("vehicles_lower_bound", false),
              rounding = fields.Column("rounding", false),
              version = fields.Column("version", false);
    // For the report the counts, the bound and the version are not parsed even where the columns
    // exist; the rows keep 0 and an empty text there.
    const bool all = columns == TManifestColumns::All;
    std::vector<TManifestRow> rows;
    std::set<std::string> names;
    while (table.Next()) {
        TManifestRow row;
        row.Instance = table.Field(instance);
        if (!IsFolderName(row.Instance))
            table.Fail("the instance name '" + row.Instance +
                       "' is no folder name (letters, digits, '_', '.', '-', '+')");
        // Names are compared as exact text, and insert tells whether the name was new.
        if (!names.insert(row.Instance).second)
            table.Fail("the instance " + row.Instance + " is listed twice");
        row.File = table.Field(file);
        if (row.File.empty()) table.Fail("the instance " + row.Instance + " names no file");
        // The digest is taken as text without a check, and is empty where the column is missing.
        row.Sha256 = table.Field(sha256);
        row.A = fields.Integer<int32_t>(a, "a", 1);
        row.B = fields.Integer<int32_t>(b, "b", 1);
        // The family's largest instance; the file itself is what is checked.
        if (int64_t{row.A} * row.B > 10000)
            table.Fail("the instance " + row.Instance + " has more than 10000 customers (A x B)");
        // At least 1, which also keeps it usable as the divisor in VehiclesLowerBound.
        row.Capacity = fields.Integer<int32_t>(capacity, "capacity", 1);
        row.MaxDistance = fields.Real(maxDistance, "max_distance", false);
        row.ServiceTime = fields.Real(serviceTime, "service_time", true);
        row.Vehicles = fields.OptionalInteger<int32_t>(vehicles, "vehicles");
        row.Rounding = table.Field(rounding);
        // An empty rounding means none given and passes; any other text has to be a name that
        // RoundingNamed knows.
        if (!row.Rounding.empty() && !RoundingNamed(row.Rounding))
            table.Fail("unknown rounding '" + row.Rounding + "'");
        // What only the suite writes back.
        if (all) {
            row.Customers = fields.Integer<int32_t>(customers, "customers", 0);
            row.TotalDemand = fields.Integer<int64_t>(totalDemand, "total_demand", 0);
            row.VehiclesLowerBound = fields.Integer<int64_t>(lowerBound, "vehicles_lower_bound", 0);
            row.Version = table.Field(version);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace geninst
