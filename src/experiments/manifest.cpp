#include "experiments/manifest.h"

#include "base/failures.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace geninst {

namespace {

constexpr int Columns = 14;

std::string Number(int64_t value) {
    return std::to_string(value);
}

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

// A CSV field, quoted only when it must be.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// The fields of one CSV line, quoted ones read back.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

struct TLineReader {
    const std::string& Path;
    int64_t Line;

    [[noreturn]] void Fail(const std::string& what) const {
        throw TFailure(Path + ", line " + std::to_string(Line) + ": " + what,
                       TFailurePlace{Path, Line, {}});
    }

    template <class T> T Integer(const std::string& text, const char* column) const {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            Fail(std::string("no integer in ") + column + ": '" + text + "'");
        return value;
    }

    double Real(const std::string& text, const char* column) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            Fail(std::string("no number in ") + column + ": '" + text + "'");
        return value;
    }
};

} // namespace

int64_t VehiclesLowerBound(const std::vector<int32_t>& demands, int32_t capacity) {
    int64_t total = 0, large = 0;
    for (const int32_t demand : demands) {
        total += demand;
        if (int64_t{demand} * 2 > capacity) ++large;
    }
    const int64_t byLoad = (total + capacity - 1) / capacity;
    return std::max(byLoad, large);
}

std::string ManifestNumber(double value) {
    // Room for the largest double written out without an exponent.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return {text, result.ptr};
}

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

std::string ManifestJson(const std::vector<TManifestRow>& rows, const std::string& version) {
    std::string json = "{\"version\": " + JsonString(version) + ", \"instances\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TManifestRow& row = rows[i];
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

std::vector<TManifestRow> ReadManifestCsv(const std::string& text, const std::string& path) {
    std::vector<TManifestRow> rows;
    TLineReader reader{path, 0};
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        ++reader.Line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (reader.Line == 1) {
            if (line != ManifestHeader) reader.Fail("not the header of a suite's manifest");
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = CsvFields(line);
        if (f.size() != Columns)
            reader.Fail(std::to_string(f.size()) + " fields, not " + std::to_string(Columns));
        TManifestRow row;
        row.Instance = f[0];
        row.File = f[1];
        row.Sha256 = f[2];
        row.A = reader.Integer<int32_t>(f[3], "a");
        row.B = reader.Integer<int32_t>(f[4], "b");
        row.Customers = reader.Integer<int32_t>(f[5], "customers");
        row.Capacity = reader.Integer<int32_t>(f[6], "capacity");
        if (!f[7].empty()) row.MaxDistance = reader.Real(f[7], "max_distance");
        if (!f[8].empty()) row.ServiceTime = reader.Real(f[8], "service_time");
        if (!f[9].empty()) row.Vehicles = reader.Integer<int32_t>(f[9], "vehicles");
        row.TotalDemand = reader.Integer<int64_t>(f[10], "total_demand");
        row.VehiclesLowerBound = reader.Integer<int64_t>(f[11], "vehicles_lower_bound");
        row.Rounding = f[12];
        row.Version = f[13];
        if (row.Instance.empty() || row.File.empty()) reader.Fail("an instance without a name");
        rows.push_back(std::move(row));
    }
    if (reader.Line == 0) reader.Fail("an empty file, without the manifest's header");
    return rows;
}

} // namespace geninst
