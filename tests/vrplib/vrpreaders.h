// Two readers of CVRP files, written for the tests after the rules of two
// kinds of solver input: a lenient one that takes "KEY : value" lines before
// the sections and sections by name up to EOF, and a strict one that skips
// the first three lines unread and then takes whitespace-separated tokens,
// the colon being a token of its own.
#pragma once

#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace geninst::testing {

// One row of the coordinates joined with the same node's row of demands. ReadLenient adds it
// complete, while ReadStrict sets the coordinates first and the demand in a later pass.
struct TVrpNode {
    double X = 0;
    double Y = 0;
    int Demand = 0;
};

// What both readers return, so that a test can compare what each made of the same text. Node n is
// at Nodes[n - 1], but Depots holds the numbers as the file writes them, from 1.
struct TVrpInstance {
    std::map<std::string, std::string> Keys; // the lenient reader only
    std::vector<std::string> SkippedLines;   // the strict reader only
    int Dimension = 0;
    int Capacity = 0;
    std::optional<double> Distance, ServiceTime; // the strict reader only
    std::vector<TVrpNode> Nodes;                 // node 1 at 0
    std::vector<int> Depots;
};

// Parses the whole of `text` as a number, without the C locale's help.
template <typename T> inline std::optional<T> NumberOf(const std::string& text) {
    // from_chars skips no blanks and takes no leading plus sign, so the callers pass text already
    // trimmed or split. It stops at the first character that does not fit: for "12x" the end
    // pointer stays at the x and the whole is refused, as are an empty text and a value out of
    // range.
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The carriage return is trimmed as well, because getline cuts at the LF alone and leaves the CR
// of a CR LF line. For " 12 \r" the first kept index is 1 and the last 2, giving two characters,
// "12".
inline std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Runs of blanks and tabs count as one separator, so no field is ever empty.
inline std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

// Sets `error` and returns nothing when the text breaks the rules.
inline std::optional<TVrpInstance> ReadLenient(const std::string& text, std::string& error) {
    TVrpInstance instance;
    std::map<std::string, std::vector<std::vector<std::string>>> sections;
    // Null until the first section name, and while it is null the lines are read as keys. It may
    // point into the map because inserting into a std::map moves no existing element.
    std::vector<std::vector<std::string>>* section = nullptr;
    std::istringstream in(text);
    bool ended = false;
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = Trimmed(raw);
        if (line.empty()) continue;
        // The comma expression sets the error first and then yields the nullopt that is returned;
        // the other failures use the same form. Blank lines were skipped before this test, so they
        // may follow EOF.
        if (ended) return error = "text after EOF: " + line, std::nullopt;
        if (line == "EOF") {
            ended = true;
        } else if (line.ends_with("_SECTION")) {
            if (sections.count(line)) return error = "section twice: " + line, std::nullopt;
            section = &sections[line];
        } else if (section) {
            // Once a section has begun, each line that is neither EOF nor a section name is a row
            // of it, even one that looks like "KEY : value".
            section->push_back(Fields(line));
        } else {
            // Only the first colon separates, so a value may hold others: "COMMENT : a: b" gives
            // the value "a: b".
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) return error = "no colon: " + line, std::nullopt;
            const std::string key = Trimmed(line.substr(0, colon));
            if (instance.Keys.count(key)) return error = "key twice: " + key, std::nullopt;
            instance.Keys[key] = Trimmed(line.substr(colon + 1));
        }
    }
    if (!ended) return error = "no EOF", std::nullopt;
    // Looking up an absent key inserts an empty value, which NumberOf refuses. A missing, an empty
    // and a malformed entry thus fail alike below.
    const auto dimension = NumberOf<int>(instance.Keys["DIMENSION"]);
    const auto capacity = NumberOf<int>(instance.Keys["CAPACITY"]);
    if (!dimension || !capacity) return error = "no DIMENSION or CAPACITY", std::nullopt;
    instance.Dimension = *dimension;
    instance.Capacity = *capacity;
    const auto& coordinates = sections["NODE_COORD_SECTION"];
    const auto& demands = sections["DEMAND_SECTION"];
    // This must come before the loop, which indexes both lists up to the dimension. A missing
    // section is an empty list and fails here for any dimension but 0.
    if (static_cast<int>(coordinates.size()) != *dimension ||
        static_cast<int>(demands.size()) != *dimension)
        return error = "sections do not have DIMENSION rows", std::nullopt;
    for (int i = 0; i < *dimension; ++i) {
        const auto& c = coordinates[i];
        const auto& d = demands[i];
        // The field counts are tested first, so that the indexes after them exist. The rows must
        // be numbered 1, 2, 3 and so on; an unreadable number is an empty optional, which equals
        // no integer.
        if (c.size() != 3 || d.size() != 2 || NumberOf<int>(c[0]) != i + 1 ||
            NumberOf<int>(d[0]) != i + 1)
            return error = "bad row for node " + std::to_string(i + 1), std::nullopt;
        const auto x = NumberOf<double>(c[1]), y = NumberOf<double>(c[2]);
        const auto demand = NumberOf<int>(d[1]);
        if (!x || !y || !demand)
            return error = "bad number, node " + std::to_string(i + 1), std::nullopt;
        instance.Nodes.push_back({*x, *y, *demand});
    }
    // The depots, up to the -1 that ends them.
    bool closed = false;
    for (const auto& row : sections["DEPOT_SECTION"])
        for (const std::string& field : row) {
            // The depots may share a row or have one each. After the -1 any further field is an
            // error, so "1" and "-1" give one depot, and a third field fails.
            const auto depot = NumberOf<int>(field);
            if (!depot || closed) return error = "bad DEPOT_SECTION", std::nullopt;
            if (*depot == -1)
                closed = true;
            else
                instance.Depots.push_back(*depot);
        }
    if (!closed) return error = "DEPOT_SECTION without -1", std::nullopt;
    return instance;
}

// Takes the text in one fixed order: three lines, the keys, the coordinates, the demands, the
// depot, EOF. Apart from the first three lines, line ends mean no more than blanks.
inline std::optional<TVrpInstance> ReadStrict(const std::string& text, std::string& error) {
    TVrpInstance instance;
    std::istringstream in(text);
    // Three entries are stored even when the text is shorter, the absent ones empty; the loop
    // below then finds the stream at its end.
    for (int i = 0; i < 3; ++i) {
        std::string line;
        std::getline(in, line);
        instance.SkippedLines.push_back(line);
    }
    bool haveCapacity = false;
    std::string token;
    for (in >> token; token != "NODE_COORD_SECTION"; in >> token) {
        // A failed read can leave the previous token in place, so the stream itself is asked.
        // Without this the loop would not notice the end of the text here.
        if (!in) return error = "ended before NODE_COORD_SECTION", std::nullopt;
        std::string colon, value;
        in >> colon >> value;
        // "DIMENSION : 5" is three tokens and passes. In "DIMENSION: 5" the key takes the colon
        // with it, the 5 lands in `colon`, and the text is refused.
        if (colon != ":") return error = "no blank colon after " + token, std::nullopt;
        if (token == "DIMENSION") {
            // An unreadable dimension becomes 0, which the check after the loop turns down.
            instance.Dimension = NumberOf<int>(value).value_or(0);
        } else if (token == "CAPACITY") {
            instance.Capacity = NumberOf<int>(value).value_or(0);
            haveCapacity = true;
        } else if (token == "DISTANCE" || token == "SERVICE_TIME") {
            // Reals, as the solvers that know these keys read them.
            const auto number = NumberOf<double>(value);
            if (!number) return error = "not a number: " + token + " " + value, std::nullopt;
            (token == "DISTANCE" ? instance.Distance : instance.ServiceTime) = number;
        } else if (token != "EDGE_WEIGHT_TYPE") {
            return error = "unexpected data in input file: " + token, std::nullopt;
        }
    }
    // The dimension counts the depot, so 2 is the least that leaves a customer. The test also
    // keeps a negative number from reaching resize.
    if (instance.Dimension <= 1 || !haveCapacity)
        return error = "no customers or no capacity", std::nullopt;
    instance.Nodes.resize(instance.Dimension);
    for (int i = 0; i < instance.Dimension; ++i) {
        // Declared anew for each row, so that a text that ends early leaves them empty and the
        // number checks fail, without a test of the stream.
        std::string node, x, y;
        in >> node >> x >> y;
        const auto vx = NumberOf<double>(x), vy = NumberOf<double>(y);
        if (NumberOf<int>(node) != i + 1 || !vx || !vy)
            return error = "bad coordinates of node " + std::to_string(i + 1), std::nullopt;
        instance.Nodes[i].X = *vx;
        instance.Nodes[i].Y = *vy;
    }
    // The section name must follow the last coordinate row at once; an extra row would be read as
    // this token and refused.
    if (!(in >> token) || token != "DEMAND_SECTION")
        return error = "no DEMAND_SECTION", std::nullopt;
    for (int i = 0; i < instance.Dimension; ++i) {
        std::string node, demand;
        in >> node >> demand;
        const auto value = NumberOf<int>(demand);
        if (NumberOf<int>(node) != i + 1 || !value)
            return error = "bad demand of node " + std::to_string(i + 1), std::nullopt;
        instance.Nodes[i].Demand = *value;
    }
    std::string depot, end, eof;
    // Exactly one depot is accepted, and it must be node 1, which is why Depots can be set to a
    // constant below.
    if (!(in >> token >> depot >> end >> eof) || token != "DEPOT_SECTION" || depot != "1" ||
        end != "-1" || eof != "EOF")
        return error = "no DEPOT_SECTION 1 -1 EOF", std::nullopt;
    if (in >> token) return error = "text after EOF: " + token, std::nullopt;
    instance.Depots = {1};
    return instance;
}

} // namespace geninst::testing
