/*
 * Renders a finished solution check as a text table or as one JSON object, and a check that could
 * not be made as a JSON object of its own. The functions return the text and leave the printing to
 * the caller. Table rows go through AppendRow, with numbers formatted into small stack buffers and
 * the visits added last, since their length varies. Both formats show durations only when the
 * limits hold a route length or a service time.
 */
#include "cli/checkreport.h"

#include "textfiles/jsontext.h"
#include "textfiles/numbertext.h"

#include <charconv>

namespace geninst::cli {

namespace {

// `text` at the right of a column `width` wide, with at least `gap` blanks
// before it however long it is, appended to `row`.
void AppendColumn(std::string& row, std::string_view text, std::size_t width, std::size_t gap = 1) {
    // "Line" in a column of 6 gets two blanks. A text of 6 or more no longer fits with its gap, so
    // it gets just the gap and pushes the rest of the row to the right instead of being cut.
    row.append(text.size() + gap <= width ? width - text.size() : gap, ' ');
    row += text;
}

void AppendRow(std::string& text, std::string_view route, std::string_view line,
               std::string_view customers, std::string_view load, std::string_view distance) {
    // The first column needs no gap: "Route" fills its 5 places exactly, and nothing stands before
    // it.
    AppendColumn(text, route, 5, 0);
    AppendColumn(text, line, 6);
    AppendColumn(text, customers, 11);
    AppendColumn(text, load, 8);
    AppendColumn(text, distance, 14);
}

// An integer's digits, held for a row.
class TDigits {
public:
    explicit TDigits(int64_t value) {
        const char* const end = std::to_chars(Text_, Text_ + sizeof Text_, value).ptr;
        Length_ = static_cast<std::size_t>(end - Text_);
    }
    // The view points into this object's own buffer. A temporary passed straight to AppendRow
    // lives until the call ends, but a view stored from one would dangle.
    operator std::string_view() const { return {Text_, Length_}; }

private:
    // The longest value takes all 20 places; no terminating zero is written, so Length_ alone
    // marks the end.
    char Text_[20]; // "-9223372036854775808"
    std::size_t Length_ = 0;
};

// " 31 46 35": each customer after a blank, appended a block at a time.
void AppendVisits(std::string& text, const std::vector<int32_t>& customers) {
    char block[256];
    char* end = block;
    for (int32_t customer : customers) {
        // The block is emptied while there is still room for a blank and the longest integer,
        // since WriteIntegerText is given no end to stop at.
        if (block + sizeof block - end < static_cast<std::ptrdiff_t>(1 + IntegerTextLength)) {
            text.append(block, end);
            end = block;
        }
        *end++ = ' ';
        end = WriteIntegerText(end, customer);
    }
    // Appends what the last block still holds; a route without customers adds nothing.
    text.append(block, end);
}

std::string CostVerdict(const TSolutionCheck& check) {
    if (!check.Cost) return "no cost line";
    return "cost line " + CostText(*check.Cost) + ": " +
           (check.CostMatched ? "matches" : "differs");
}

std::string Fleet(const TSolutionCheck& check) {
    std::string text;
    if (check.Vehicles)
        text +=
            ", " + IntegerText(*check.Vehicles) + (*check.Vehicles == 1 ? " vehicle" : " vehicles");
    if (check.Limits.MaxDistance) text += ", limit " + CostText(*check.Limits.MaxDistance);
    if (check.Limits.ServiceTime) text += ", service time " + CostText(*check.Limits.ServiceTime);
    return text;
}

std::string JsonCostOrNull(const std::optional<double>& value) {
    return value ? CostText(*value) : "null";
}

std::string JsonNumberOrNull(int64_t value) {
    // Lines count from 1 and 0 means not known, so 0 becomes null instead of a line that does not
    // exist.
    return value > 0 ? std::to_string(value) : "null";
}

} // namespace

// Unrounded distances with three decimals, which a table can show.
std::string DistanceText(double distance, TRounding rounding) {
    if (rounding != TRounding::None) return CostText(distance);
    char text[64];
    // 12.34567 becomes "12.346".
    const auto result =
        std::to_chars(text, text + sizeof text, distance, std::chars_format::fixed, 3);
    return {text, result.ptr};
}

std::string CheckTable(const TSolutionCheck& check) {
    std::size_t visited = 0;
    for (const TRouteCheck& route : check.Routes)
        visited += route.Customers.size();
    std::string text;
    // The rows as wide as their columns, each visit as long as the largest
    // customer number, and the lines after them.
    const std::size_t visit = 1 + std::string_view(TDigits(check.CustomerCount)).size();
    // The two extra rows are the header and the total. This is only an estimate that saves
    // reallocations: the string still grows if wider columns need more.
    text.reserve(48 * (check.Routes.size() + 2) + visit * visited + 256);
    // The duration only where a limit or a service time gives it a meaning.
    const bool durations = check.Limits.Any();
    double totalDuration = 0;
    AppendRow(text, "Route", "Line", "Customers", "Load", "Distance");
    if (durations) AppendColumn(text, "Duration", 14);
    text += "  Visits\n";
    for (const TRouteCheck& route : check.Routes) {
        AppendRow(text, TDigits(route.Number), TDigits(route.Line),
                  TDigits(static_cast<int64_t>(route.Customers.size())), TDigits(route.Load),
                  DistanceText(route.Distance, check.Rounding));
        if (durations) AppendColumn(text, DistanceText(route.Duration, check.Rounding), 14);
        totalDuration += route.Duration;
        // Together with the blank that AppendVisits puts before each customer, this makes the two
        // blanks that stand before "Visits" in the header.
        text += ' ';
        AppendVisits(text, route.Customers);
        text += '\n';
    }
    AppendRow(text, "Total", "", TDigits(static_cast<int64_t>(visited)), TDigits(check.TotalLoad),
              DistanceText(check.Total, check.Rounding));
    if (durations) AppendColumn(text, DistanceText(totalDuration, check.Rounding), 14);
    text += "\n\n";
    text += IntegerText(check.CustomerCount) + " customers, capacity " +
            IntegerText(check.Capacity) + Fleet(check) + ", rounding " +
            std::string(RoundingName(check.Rounding)) + ", " + CostVerdict(check) + "\n";
    // The hint and the problem list belong only to a solution that is not valid, so a valid one
    // ends here.
    if (check.Valid()) {
        text += "Valid solution\n";
        return text;
    }
    if (!check.Hint.empty()) text += "Hint: " + check.Hint + "\n";
    text += "Not valid, " + std::to_string(check.Problems.size()) +
            (check.Problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const TSolutionProblem& problem : check.Problems)
        text += "  " + problem.Text() + "\n";
    return text;
}

std::string CheckJson(const TSolutionCheck& check) {
    std::string json = "{\"valid\":" + std::string(check.Valid() ? "true" : "false");
    json += ",\"rounding\":" + JsonString(RoundingName(check.Rounding));
    json += ",\"capacity\":" + IntegerText(check.Capacity);
    json += ",\"vehicles\":" + (check.Vehicles ? IntegerText(*check.Vehicles) : "null");
    // Without a limit or a service time, the keys max_distance, service_time and each route's
    // duration are left out, not set to null.
    const bool durations = check.Limits.Any();
    if (durations) {
        json += ",\"max_distance\":" + JsonCostOrNull(check.Limits.MaxDistance);
        json += ",\"service_time\":" + JsonCostOrNull(check.Limits.ServiceTime);
    }
    json += ",\"customers\":" + IntegerText(check.CustomerCount);
    json += ",\"routes\":[";
    for (const TRouteCheck& route : check.Routes) {
        // The comma depends on the route's number and not on its position, so the first route must
        // be number 1 and the later ones higher, or the JSON breaks.
        if (route.Number > 1) json += ',';
        json += "{\"route\":" + IntegerText(route.Number) +
                ",\"line\":" + std::to_string(route.Line) + ",\"customers\":[";
        for (std::size_t i = 0; i < route.Customers.size(); ++i) {
            if (i) json += ',';
            json += IntegerText(route.Customers[i]);
        }
        // Distances go through CostText even when unrounded, so the three decimals of the table do
        // not apply here.
        json += "],\"load\":" + std::to_string(route.Load) +
                ",\"distance\":" + CostText(route.Distance);
        if (durations) json += ",\"duration\":" + CostText(route.Duration);
        json += '}';
    }
    json += "],\"total_load\":" + std::to_string(check.TotalLoad);
    json += ",\"total\":" + CostText(check.Total);
    json += ",\"cost\":" + (check.Cost ? CostText(*check.Cost) : std::string("null"));
    json += ",\"cost_matches\":";
    // Without a cost line there is nothing to compare, so the answer is null and not false.
    json += check.Cost ? (check.CostMatched ? "true" : "false") : "null";
    json += ",\"hint\":" + (check.Hint.empty() ? "null" : JsonString(check.Hint));
    json += ",\"problems\":[";
    for (std::size_t i = 0; i < check.Problems.size(); ++i) {
        const TSolutionProblem& problem = check.Problems[i];
        json += (i ? ",{\"kind\":" : "{\"kind\":") + JsonString(ProblemKindName(problem.Kind));
        json += ",\"line\":" + JsonNumberOrNull(problem.Line);
        json += ",\"message\":" + JsonString(problem.Message) + "}";
    }
    return json + "]}\n";
}

std::string CheckErrorJson(const TFailurePlace& place, std::string_view cause,
                           std::string_view hint) {
    // The valid and problems keys are the same as in CheckJson, so a script can read them in
    // either case; the error key, which CheckJson does not write, tells that no check was made.
    std::string json = "{\"valid\":false,\"problems\":[],\"error\":{\"file\":";
    json += place.Path.empty() ? "null" : JsonString(place.Path);
    json += ",\"line\":" + JsonNumberOrNull(place.Line);
    json += ",\"cause\":" + JsonString(cause);
    json += ",\"hint\":" + (hint.empty() ? std::string("null") : JsonString(hint));
    return json + "}}\n";
}

} // namespace geninst::cli
