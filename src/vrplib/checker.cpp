#include "vrplib/checker.h"

#include "textfiles/numbertext.h"
#include "vrplib/vrpnumbers.h"

#include <charconv>
#include <cmath>

namespace geninst {

namespace {

double ArcLength(const TInstancePoint& from, const TInstancePoint& to) {
    const double dx = ExportedX(from) - ExportedX(to);
    const double dy = ExportedY(from) - ExportedY(to);
    return std::sqrt(dx * dx + dy * dy);
}

// "3, 17-20, 45"
std::string RangesText(const std::vector<int32_t>& sorted) {
    std::string text;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        if (!text.empty()) text += ", ";
        text += IntegerText(sorted[i]);
        if (j > i) {
            text += '-';
            text += IntegerText(sorted[j]);
        }
        i = j + 1;
    }
    return text;
}

std::string LinesText(const std::vector<int32_t>& lines) {
    std::string text;
    for (int32_t line : lines)
        text += (text.empty() ? "" : ", ") + IntegerText(line);
    return text;
}

} // namespace

std::string_view RoundingName(TRounding rounding) {
    switch (rounding) {
    case TRounding::Nint:
        return "nint";
    case TRounding::Exact:
        return "exact";
    case TRounding::None:
        return "none";
    }
    return "";
}

std::optional<TRounding> RoundingNamed(std::string_view name) {
    for (TRounding rounding : {TRounding::Nint, TRounding::Exact, TRounding::None})
        if (RoundingName(rounding) == name) return rounding;
    return std::nullopt;
}

double ArcCost(double length, TRounding rounding) {
    switch (rounding) {
    case TRounding::Nint:
        return std::floor(length + 0.5);
    case TRounding::Exact:
        return std::floor(1000 * length + 0.5);
    case TRounding::None:
        break;
    }
    return length;
}

std::string CostText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

bool CostMatches(double stated, double total, TRounding rounding) {
    if (rounding != TRounding::None) return stated == total;
    return std::fabs(stated - total) <= 1e-6 * std::fabs(total);
}

TSolutionCheck CheckSolution(const TPointTable& table, const TCvrpSolution& solution,
                             int32_t capacity, TRounding rounding) {
    TSolutionCheck check;
    check.Rounding = rounding;
    check.Capacity = capacity;
    check.CustomerCount = table.Count;
    check.Cost = solution.Cost;
    check.Problems = solution.Problems;

    // The lines on which each customer is visited.
    std::vector<std::vector<int32_t>> visits(static_cast<std::size_t>(table.Count) + 1);
    for (const TSolutionRoute& route : solution.Routes) {
        TRouteCheck result;
        result.Number = static_cast<int32_t>(check.Routes.size()) + 1;
        result.Line = route.Line;
        result.Customers = route.Customers;
        const TInstancePoint* previous = &table.Points[0];
        for (int32_t customer : route.Customers) {
            const TInstancePoint& point = table.Points[customer];
            result.Load += Demand(point);
            result.Distance += ArcCost(ArcLength(*previous, point), rounding);
            previous = &point;
            visits[customer].push_back(route.Line);
        }
        result.Distance += ArcCost(ArcLength(*previous, table.Points[0]), rounding);
        const std::string name = "route " + IntegerText(result.Number);
        if (route.Visits == 0)
            check.Problems.push_back({TProblemKind::EmptyRoute, route.Line, name + " is empty"});
        if (result.Load > capacity)
            check.Problems.push_back({TProblemKind::OverCapacity, route.Line,
                                      name + " carries " + std::to_string(result.Load) +
                                          ", over the capacity " + IntegerText(capacity)});
        check.TotalLoad += result.Load;
        check.Total += result.Distance;
        check.Routes.push_back(std::move(result));
    }

    std::vector<int32_t> missing;
    for (int32_t customer = 1; customer <= table.Count; ++customer) {
        const std::vector<int32_t>& lines = visits[customer];
        if (lines.empty()) missing.push_back(customer);
        if (lines.size() > 1)
            check.Problems.push_back({TProblemKind::Duplicate, lines[1],
                                      "customer " + IntegerText(customer) + " is visited " +
                                          std::to_string(lines.size()) + " times (lines " +
                                          LinesText(lines) + ")"});
    }
    if (!missing.empty()) {
        std::string text = missing.size() == 1 ? "customer " : "customers ";
        text += RangesText(missing);
        text += missing.size() == 1 ? " is not visited" : " are not visited";
        check.Problems.push_back({TProblemKind::Missing, 0, std::move(text)});
    }

    if (check.Cost && !CostMatches(*check.Cost, check.Total, rounding))
        check.Problems.push_back({TProblemKind::CostMismatch, solution.CostLine,
                                  "the cost line says " + CostText(*check.Cost) +
                                      ", the routes cost " + CostText(check.Total) + " (" +
                                      std::string(RoundingName(rounding)) + ")"});
    return check;
}

} // namespace geninst
