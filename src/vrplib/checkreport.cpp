/*
 * Turns one finished solution check into text, either aligned columns for a person or one JSON
 * object for scripts. Both forms walk the same TSolutionCheck, routes first, then totals, then
 * problems, and only read it. They judge the cost line through the same CostMatches call with the
 * same arguments, so they cannot disagree on it. In the JSON, names and messages go through
 * JsonString, while numbers are written bare.
 */
#include "vrplib/checkreport.h"

#include "textfiles/numbertext.h"

#include <cstdio>

namespace geninst {

namespace {

// Pads on the left, so columns line up at their right edge. A text wider than its column is kept
// whole and pushes the rest of its row to the right.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string TableRow(const std::string& route, const std::string& line,
                     const std::string& customers, const std::string& load,
                     const std::string& distance) {
    return Padded(route, 5) + Padded(line, 6) + Padded(customers, 11) + Padded(load, 8) +
           Padded(distance, 14);
}

std::string CostVerdict(const TSolutionCheck& check) {
    if (!check.Cost) return "no cost line";
    return "cost line " + CostText(*check.Cost) + ": " +
           (CostMatches(*check.Cost, check.Total, check.Rounding) ? "matches" : "differs");
}

} // namespace

std::string CheckTable(const TSolutionCheck& check) {
    std::string text = TableRow("Route", "Line", "Customers", "Load", "Distance") + "  Visits\n";
    for (const TRouteCheck& route : check.Routes) {
        text += TableRow(IntegerText(route.Number), IntegerText(route.Line),
                         std::to_string(route.Customers.size()), std::to_string(route.Load),
                         CostText(route.Distance)) +
                " ";
        // Each number brings its own blank after the one that ends the row, so the first visit
        // stands two blanks in, under the V of "Visits".
        for (int32_t customer : route.Customers) {
            text += ' ';
            text += IntegerText(customer);
        }
        text += '\n';
    }
    // Adds up visits, not distinct customers: one listed in two routes counts twice, so this total
    // can differ from CustomerCount below.
    std::size_t visited = 0;
    for (const TRouteCheck& route : check.Routes)
        visited += route.Customers.size();
    text += TableRow("Total", "", std::to_string(visited), std::to_string(check.TotalLoad),
                     CostText(check.Total)) +
            "\n\n";
    text += IntegerText(check.CustomerCount) + " customers, capacity " +
            IntegerText(check.Capacity) + ", rounding " +
            std::string(RoundingName(check.Rounding)) + ", " + CostVerdict(check) + "\n";
    if (check.Valid()) return text + "Valid solution\n";
    text += "Not valid, " + std::to_string(check.Problems.size()) +
            (check.Problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const TSolutionProblem& problem : check.Problems)
        text += "  " + problem.Text() + "\n";
    return text;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (char c : text) {
        // Where char is signed, a byte such as 0xe9 would be negative and would fail the range
        // test below, so it is compared and printed unsigned.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string CheckJson(const TSolutionCheck& check) {
    std::string json = "{\"valid\":" + std::string(check.Valid() ? "true" : "false");
    json += ",\"rounding\":" + JsonString(RoundingName(check.Rounding));
    json += ",\"capacity\":" + IntegerText(check.Capacity);
    json += ",\"customers\":" + IntegerText(check.CustomerCount);
    json += ",\"routes\":[";
    for (const TRouteCheck& route : check.Routes) {
        // The comma depends on the route's own number, not on a loop index: the routes must be
        // numbered 1, 2, 3 in order for the array to be valid JSON.
        if (route.Number > 1) json += ',';
        json += "{\"route\":" + IntegerText(route.Number) + ",\"line\":" + IntegerText(route.Line) +
                ",\"customers\":[";
        for (std::size_t i = 0; i < route.Customers.size(); ++i) {
            if (i) json += ',';
            json += IntegerText(route.Customers[i]);
        }
        json += "],\"load\":" + std::to_string(route.Load) +
                ",\"distance\":" + CostText(route.Distance) + "}";
    }
    json += "],\"total_load\":" + std::to_string(check.TotalLoad);
    json += ",\"total\":" + CostText(check.Total);
    // Without a cost line both cost and cost_matches are null, which a script can tell from a cost
    // that differs.
    json += ",\"cost\":" + (check.Cost ? CostText(*check.Cost) : std::string("null"));
    json += ",\"cost_matches\":";
    json += check.Cost ? (CostMatches(*check.Cost, check.Total, check.Rounding) ? "true" : "false")
                       : "null";
    json += ",\"problems\":[";
    for (std::size_t i = 0; i < check.Problems.size(); ++i) {
        const TSolutionProblem& problem = check.Problems[i];
        json += (i ? ",{\"kind\":" : "{\"kind\":") + JsonString(ProblemKindName(problem.Kind));
        json += ",\"line\":" + (problem.Line > 0 ? IntegerText(problem.Line) : "null");
        json += ",\"message\":" + JsonString(problem.Message) + "}";
    }
    return json + "]}\n";
}

} // namespace geninst
