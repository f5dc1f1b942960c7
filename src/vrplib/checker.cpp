/*
 * Checks a solution already read against its instance and lists what is wrong with it.
 * CheckSolution brings the limits into the rounding's unit, has CheckRoute add up each route, and
 * tests load and duration. Once all routes are stored, AddVisitProblems looks across them for
 * repeated and missing customers, and the total is compared with the stated cost. Arcs and limits
 * both go through ArcCost, apart from the limits under nint, so they can be compared.
 */
#include "vrplib/checker.h"

#include "textfiles/numbertext.h"
#include "vrplib/vrpnumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace geninst {

namespace {

double ArcLength(const TCvrpNode& from, const TCvrpNode& to) {
    const double dx = from.X - to.X;
    const double dy = from.Y - to.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// "3, 17-20, 45"
std::string RangesText(const std::vector<int32_t>& sorted) {
    std::string text;
    // `sorted` must ascend without repeats. For 3, 17, 18, 19, 20, 45 the second turn starts at
    // 17, j runs on to 20, and "17-20" is added.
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

// Without the floating-point environment's help: its rounding mode is not ours.
double NearestHalvesToEven(double value) {
    const double below = std::floor(value);
    const double above = value - below; // exact for a double
    if (above < 0.5) return below;
    if (above > 0.5) return below + 1;
    // On an exact half the even neighbour wins: 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

std::string LinesText(const std::vector<int64_t>& lines) {
    std::string text;
    for (int64_t line : lines)
        text += (text.empty() ? "" : ", ") + std::to_string(line);
    return text;
}

TRouteCheck CheckRoute(const TCvrpInstance& instance, const TSolutionRoute& route, int32_t number,
                       TRounding rounding) {
    TRouteCheck result;
    result.Number = number;
    result.Line = route.Line;
    result.Customers = route.Customers;
    // The route starts and ends at node 0, and customer numbers index Nodes directly, so they must
    // be in its range. Each arc is rounded before it is added: three arcs of 1.4 cost 3 under
    // nint, not the 4 that rounding their sum would give. A route without customers costs one arc
    // of length 0.
    const TCvrpNode* const depot = &instance.Nodes[0];
    const TCvrpNode* previous = depot;
    for (int32_t customer : route.Customers) {
        const TCvrpNode* const next = &instance.Nodes[static_cast<std::size_t>(customer)];
        result.Load += next->Demand;
        result.Distance += ArcCost(ArcLength(*previous, *next), rounding);
        previous = next;
    }
    result.Distance += ArcCost(ArcLength(*previous, *depot), rounding);
    return result;
}

// Customers visited more than once, then those not visited.
void AddVisitProblems(const TSolutionCheck& check, std::vector<TSolutionProblem>& problems) {
    // How often each customer is visited; the lines only for those visited
    // more than once, which are few.
    std::vector<int32_t> visits(static_cast<std::size_t>(check.CustomerCount) + 1);
    // The extra entry lets customer numbers from 1 to CustomerCount serve as indexes.
    for (const TRouteCheck& route : check.Routes)
        for (int32_t customer : route.Customers)
            ++visits[customer];
    std::vector<int32_t> missing;
    for (int32_t customer = 1; customer <= check.CustomerCount; ++customer) {
        if (visits[customer] == 0) missing.push_back(customer);
        if (visits[customer] < 2) continue;
        std::vector<int64_t> lines;
        for (const TRouteCheck& route : check.Routes)
            for (int32_t visited : route.Customers)
                if (visited == customer) lines.push_back(route.Line);
        // At least two visits were counted, so lines[1] exists; the problem is placed at the first
        // repeat. A customer twice in one route has that line listed twice.
        problems.push_back({TProblemKind::Duplicate, lines[1],
                            "customer " + IntegerText(customer) + " is visited " +
                                std::to_string(lines.size()) + " times (lines " + LinesText(lines) +
                                ")"});
    }
    if (!missing.empty()) {
        std::string text = missing.size() == 1 ? "customer " : "customers ";
        text += RangesText(missing);
        text += missing.size() == 1 ? " is not visited" : " are not visited";
        problems.push_back({TProblemKind::Missing, 0, std::move(text)});
    }
}

// What std::to_chars writes for a whole number below 2^53 in magnitude,
// the costs of the integer roundings, without its general way: the digits,
// which are the fewest that read back since the doubles there are at most 1
// apart, or the same digits without their trailing zeros in the scientific
// form ("1e+06", "2.5e+07") when that is shorter. False, and nothing
// written, for other values and for -0.
bool WriteWholeNumberText(char*& out, double value) {
    // The negated comparison turns away NaN as well. -0 has to go because the conversion to
    // int64_t would lose its sign.
    if (!(std::fabs(value) < 0x1p53) || (value == 0 && std::signbit(value))) return false;
    const auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) != value) return false;
    char digits[20];
    const char* const end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    const char* const first = digits + (whole < 0);
    const char* kept = end;
    while (kept - first > 1 && kept[-1] == '0')
        --kept;
    // The scientific form takes the kept digits, a point if there are several, and four more
    // characters. 1000000 has length 7 against 1 + 4 = 5, so it becomes "1e+06"; 10000 ties at 5
    // and stays plain.
    const auto length = end - first, significant = kept - first;
    // "d.ddde+XX": the exponent is below 16, of two digits.
    if (significant + (significant > 1) + 4 >= length) {
        out = std::copy(static_cast<const char*>(digits), end, out);
        return true;
    }
    // Copies the minus sign, if there is one, with the first digit. The exponent is length - 1:
    // 25000000 has 8 digits and gives "2.5e+07".
    out = std::copy(static_cast<const char*>(digits), first + 1, out);
    if (significant > 1) {
        *out++ = '.';
        out = std::copy(first + 1, kept, out);
    }
    *out++ = 'e';
    *out++ = '+';
    *out++ = static_cast<char>('0' + (length - 1) / 10);
    *out++ = static_cast<char>('0' + (length - 1) % 10);
    return true;
}

} // namespace

std::string_view RoundingName(TRounding rounding) {
    for (const TRoundingName& named : RoundingNames)
        if (named.Rounding == rounding) return named.Name;
    return "";
}

std::string_view RoundingUnit(TRounding rounding) {
    for (const TRoundingName& named : RoundingNames)
        if (named.Rounding == rounding) return named.Unit;
    return "";
}

std::optional<TRounding> RoundingNamed(std::string_view name) {
    for (const TRoundingName& named : RoundingNames)
        if (named.Name == name) return named.Rounding;
    return std::nullopt;
}

double ArcCost(double length, TRounding rounding) {
    // A length of 12.3456 costs 12 under nint, 123 under dimacs and 12346 under exact, so totals
    // of different roundings are not comparable. Nint and Round differ only on halves: 2.5 gives 3
    // and 2.
    switch (rounding) {
    case TRounding::Nint:
        return std::floor(length + 0.5);
    case TRounding::Round:
        return NearestHalvesToEven(length);
    case TRounding::Trunc:
        return std::trunc(length);
    case TRounding::Dimacs:
        return std::trunc(10 * length);
    case TRounding::Exact:
        return NearestHalvesToEven(1000 * length);
    case TRounding::None:
        break;
    }
    return length;
}

double LimitCost(double value, TRounding rounding) {
    // TSPLIB's readers round the arcs only, and compare with the limit and
    // the service times as the file writes them.
    if (rounding == TRounding::Nint) return value;
    return ArcCost(value, rounding);
}

std::string CostText(double value) {
    char text[32];
    char* end = text;
    if (!WriteWholeNumberText(end, value)) end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

bool CostMatches(double stated, double unit, double total, TRounding rounding) {
    // Rounded arcs are whole numbers, which doubles add exactly below 2^53, so no tolerance is
    // needed.
    if (rounding != TRounding::None) return stated == total;
    // Some 10,000 arcs added in another order differ by far less.
    const double summing = 1e-12 * std::fabs(total);
    // With a unit of 0.01 and a total of 1234.5678, a stated 1234.57 is off by 0.0022 and matches;
    // 1234.56 is off by 0.0078, more than 0.005, and does not.
    return std::fabs(stated - total) <= unit / 2 + summing;
}

TSolutionCheck CheckSolution(const TCvrpInstance& instance, const TCvrpSolution& solution,
                             TRounding rounding) {
    const int32_t capacity = instance.Capacity.value_or(INT32_MAX);
    const std::optional<int32_t> vehicles = instance.Vehicles;
    TSolutionCheck check;
    check.Rounding = rounding;
    check.Capacity = capacity;
    check.Vehicles = vehicles;
    if (instance.MaxDistance) check.Limits.MaxDistance = LimitCost(*instance.MaxDistance, rounding);
    if (instance.ServiceTime) check.Limits.ServiceTime = LimitCost(*instance.ServiceTime, rounding);
    const double service = check.Limits.ServiceTime.value_or(0);
    check.CustomerCount = instance.CustomerCount();
    check.Cost = solution.Cost;
    check.Hint = NumberingHint(solution);
    // Problems found while reading come first and alone are enough to make the solution invalid.
    check.Problems = solution.Problems;

    int32_t used = 0; // the routes that visit anyone
    check.Routes.reserve(solution.Routes.size());
    for (const TSolutionRoute& route : solution.Routes) {
        TRouteCheck result =
            CheckRoute(instance, route, static_cast<int32_t>(check.Routes.size()) + 1, rounding);
        // Holds `result` by reference, so it must not be called after the move at the end of the
        // loop.
        const auto name = [&result] { return "route " + IntegerText(result.Number); };
        // Emptiness goes by Numbers, while load and distance go by Customers: a route with numbers
        // but no customers still counts as used.
        if (route.Numbers.empty())
            check.Problems.push_back({TProblemKind::EmptyRoute, route.Line, name() + " is empty"});
        if (result.Load > capacity)
            check.Problems.push_back({TProblemKind::OverCapacity, route.Line,
                                      name() + " carries " + std::to_string(result.Load) +
                                          ", over the capacity " + IntegerText(capacity)});
        // A distance of 200 with three visits of 10 gives 230, which a limit of 230 still allows.
        // A repeated visit adds its service time again.
        result.Duration = result.Distance + service * static_cast<double>(result.Customers.size());
        if (check.Limits.MaxDistance && result.Duration > *check.Limits.MaxDistance)
            check.Problems.push_back(
                {TProblemKind::OverLimit, route.Line,
                 name() + " is " + CostText(result.Duration) +
                     (check.Limits.ServiceTime ? " long with its service times" : " long") +
                     ", over the limit " + CostText(*check.Limits.MaxDistance)});
        used += !route.Numbers.empty();
        check.TotalLoad += result.Load;
        check.Total += result.Distance;
        check.Routes.push_back(std::move(result));
    }
    // Has to follow the loop, as it needs all the routes in check.Routes.
    AddVisitProblems(check, check.Problems);
    // Empty routes take no vehicle: five routes, one of them empty, fit a fleet of four.
    if (vehicles && used > *vehicles)
        check.Problems.push_back(
            {TProblemKind::TooManyRoutes, 0,
             IntegerText(used) + " routes for a fleet of " + IntegerText(*vehicles)});

    // Without a cost line this is false too, but no problem is added.
    check.CostMatched =
        check.Cost && CostMatches(*check.Cost, solution.CostUnit, check.Total, rounding);
    if (check.Cost && !check.CostMatched)
        check.Problems.push_back({TProblemKind::CostMismatch, solution.CostLine,
                                  "the cost line says " + CostText(*check.Cost) +
                                      ", the routes cost " + CostText(check.Total) + " (" +
                                      std::string(RoundingName(rounding)) + ")"});
    return check;
}

} // namespace geninst
