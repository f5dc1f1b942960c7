/*
 * Reads a solver's solution, either route lines with a cost or a TSPLIB tour, into one
 * TCvrpSolution. TSolutionReader starts with routes and hands the remaining lines to a TTourReader
 * once a TOUR_SECTION line appears. A line that cannot be parsed throws, whereas an unknown
 * customer or an absence of routes is recorded in Problems and reading goes on. Callers that need
 * a solution without such findings call RequireReadable, which throws the first one with a guess
 * from NumberingHint at how the numbers were shifted.
 */
#include "vrplib/solutionfile.h"

#include "textfiles/numbertext.h"
#include "vrplib/solutionwords.h"
#include "vrplib/solverlines.h"
#include "vrplib/tourfile.h"

#include <algorithm>

namespace geninst {

using namespace solutionwords;

namespace {

// Reads the lines of either layout: routes and a cost line until a line
// TOUR_SECTION makes the file a tour, whose header the lines before hold.
class TSolutionReader {
public:
    TSolutionReader(std::string path, const TSolutionFor& instance)
        : Path_(std::move(path)), Instance_(instance) {
        Solution_.CustomerCount = instance.CustomerCount;
    }

    void Read(std::string_view text, int64_t line) {
        // Once a tour has begun, the tests below no longer apply, so even a line starting with
        // "route" goes to the tour reader.
        if (Tour_) return Tour_->Read(text, line);
        std::string_view rest = text, first;
        if (!NextWord(rest, first)) return;
        // Only the first five letters are compared, so "Route", "route:" and "Routes" all count.
        if (EqualsIgnoringCase(first.substr(0, 5), "route")) // the word starts so
            ReadRoute(text, line);
        else if (EqualsIgnoringCase(first, "cost") || EqualsIgnoringCase(first, "cost:"))
            ReadCost(Words(text), line);
        else if (EqualsIgnoringCase(first, "tour_section"))
            StartTour(line);
        else
            Header_.Keep(text, line);
    }

    // The order of the checks matters. An instance file is refused before the lack of routes is
    // noted, since otherwise it would only be reported as having no route.
    TCvrpSolution Finish(int64_t lastLine) {
        if (Tour_) Tour_->Finish(Solution_, Instance_, lastLine);
        if (!Tour_) RefuseInstanceFile();
        // Customer k is node k + 1 only with the depot at node 1. With the depot at node 3,
        // customer 1 would have to be node 1, so the numbers cannot be read by that rule.
        if (!Tour_ && Instance_.DepotNode != 1 && !Solution_.Routes.empty())
            throw TSolutionFileError(
                Path_, Solution_.Routes.front().Line,
                "CVRPLIB routes number customer k as node k + 1, which needs the depot at node 1, "
                "and this instance's depot is node " +
                    std::to_string(Instance_.DepotNode),
                {}, "give the solution as a TSPLIB tour file, which names the nodes");
        // Applies to both layouts, as the tour reader has been given Solution_ by now.
        if (Solution_.Routes.empty())
            Solution_.Problems.push_back({TProblemKind::NoRoute, 0, "no route in the file"});
        return std::move(Solution_);
    }

private:
    [[noreturn]] void Fail(int64_t line, std::string message, std::string_view word = {}) const {
        throw TSolutionFileError(Path_, line, std::move(message), Shown(word));
    }

    // An instance file given for the solution, said at its TYPE line.
    void RefuseInstanceFile() const {
        const TTourHeaderLine& type = Header_.Type;
        if (type.Line != 0 &&
            (EqualsIgnoringCase(type.Value, "cvrp") || EqualsIgnoringCase(type.Value, "dcvrp")))
            throw TSolutionFileError(Path_, type.Line,
                                     "this is an instance file (TYPE : " + type.Value +
                                         "); the solution is the solver's output");
    }

    // Splits one line into known customers and numbers as written. With 4 customers, "Route #1: 3
    // 5 2" gives Numbers 3, 5, 2, Customers 3, 2 and one problem for 5. What stands before the
    // colon, the route's number included, is not checked.
    void ReadRoute(std::string_view text, int64_t line) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) Fail(line, "a route line without ':'");
        TSolutionRoute route;
        route.Line = line;
        std::vector<TSolutionProblem> unknown;
        // Gathered in the reader's own lists first, then copied: each of the
        // route's lists takes one allocation of its size.
        Numbers_.clear();
        Customers_.clear();
        std::string_view rest = text.substr(colon + 1);
        for (std::string_view word; NextWord(rest, word);) {
            int64_t customer = 0;
            if (!ReadDigits(word, customer))
                Fail(line, Quoted(word) + " is not a customer number", word);
            Numbers_.push_back(customer);
            if (customer >= 1 && customer <= Solution_.CustomerCount)
                Customers_.push_back(static_cast<int32_t>(customer));
            else
                unknown.push_back({TProblemKind::UnknownCustomer, line,
                                   "customer " + Quoted(word) + " is not in 1.." +
                                       IntegerText(Solution_.CustomerCount),
                                   Shown(word)});
        }
        route.Numbers.assign(Numbers_.begin(), Numbers_.end());
        route.Customers.assign(Customers_.begin(), Customers_.end());
        // Added in the order written, so the front of Problems stays the earliest one in the file,
        // which RequireReadable reports.
        Solution_.Problems.insert(Solution_.Problems.end(), unknown.begin(), unknown.end());
        Solution_.Routes.push_back(std::move(route));
    }

    void ReadCost(const std::vector<std::string_view>& words, int64_t line) {
        std::size_t next = 1;
        // Steps over a colon that stands as a word of its own, as in "Cost : 27".
        if (next < words.size() && words[next] == ":") ++next;
        double cost = 0, unit = 0;
        // Tested before words[next] is used: for "Cost" alone next is 1, past the end of the list.
        if (next + 1 != words.size()) Fail(line, "a cost line takes one number");
        // The qualified name is needed, because this member function hides the function of the
        // same name.
        if (!solutionwords::ReadCost(words[next], cost, unit))
            Fail(line, Quoted(words[next]) + " is not a cost", words[next]);
        if (Solution_.Cost)
            Fail(line, "a second cost line (the first is line " +
                           std::to_string(Solution_.CostLine) + ")");
        Solution_.Cost = cost;
        Solution_.CostUnit = unit;
        Solution_.CostLine = line;
    }

    void StartTour(int64_t line) {
        if (!Solution_.Routes.empty())
            Fail(line, "a TOUR_SECTION after route lines (the first is line " +
                           std::to_string(Solution_.Routes.front().Line) + ")");
        Solution_.Tour = true;
        // The header is moved away, which is fine only because neither Read nor Finish uses
        // Header_ once Tour_ is set.
        Tour_.emplace(Path_, std::move(Header_));
    }

    std::string Path_;
    // A copy, so the caller's object need not outlive the reader.
    TSolutionFor Instance_;
    TCvrpSolution Solution_;
    TTourHeader Header_;
    // Empty while the file counts as a route file; having a value is what switches Read and Finish
    // to the tour layout.
    std::optional<TTourReader> Tour_;
    std::vector<int64_t> Numbers_;   // of the route line being read
    std::vector<int32_t> Customers_; // the same
};

} // namespace

TSolutionFor SolutionFor(const TCvrpInstance& instance) {
    TSolutionFor target;
    target.CustomerCount = instance.CustomerCount();
    target.DepotNode = instance.DepotNode;
    if (instance.Family) {
        target.Family = true;
        target.A = instance.Family->A;
        target.B = instance.Family->B;
    }
    target.Name = instance.Name;
    return target;
}

TSolutionFor SolutionForFamily(int32_t A, int32_t B) {
    TSolutionFor target;
    // The product is worked out in 32 bits, so A and B must be small enough for it to fit.
    // DepotNode keeps its default of 1.
    target.CustomerCount = A * B;
    target.Family = true;
    target.A = A;
    target.B = B;
    return target;
}

TCvrpSolution ReadCvrpSolution(const std::string& path, const TSolutionFor& instance) {
    TSolverFileLines lines(path);
    return ReadCvrpSolution(lines, instance);
}

TCvrpSolution ReadCvrpSolution(TSolverFileLines& lines, const TSolutionFor& instance) {
    TSolutionReader reader(lines.Path(), instance);
    for (std::string_view text; lines.Next(text);)
        reader.Read(text, lines.Number());
    return reader.Finish(lines.Number());
}

// Guesses from a few telling numbers how a file's numbering is off, and returns an empty text if
// nothing fits. Tours are left out, as they name nodes and not customers.
std::string NumberingHint(const TCvrpSolution& solution) {
    if (solution.Tour) return {};
    struct TSeen {
        int Times = 0;
        bool Inside = false; // neither first nor last in its route
    };
    // The numbers that tell a shifted numbering, seen in one pass.
    const int64_t count = solution.CustomerCount;
    // For 4 customers these are 0, 1, 4 and 5. The order is tied to the names given to seen[0] to
    // seen[3] below.
    const int64_t watched[] = {0, 1, count, count + 1};
    TSeen seen[std::size(watched)];
    int64_t largest = 0;
    for (const TSolutionRoute& route : solution.Routes)
        for (std::size_t i = 0; i < route.Numbers.size(); ++i) {
            largest = std::max(largest, route.Numbers[i]);
            // The loop does not stop at a match, because two watched numbers can be equal: with
            // one customer, 1 is both the first and the last.
            for (std::size_t w = 0; w < std::size(watched); ++w)
                if (route.Numbers[i] == watched[w]) {
                    ++seen[w].Times;
                    // Stays set once the number stands between two others in some route, which a
                    // depot at the ends would not do.
                    seen[w].Inside |= i > 0 && i + 1 < route.Numbers.size();
                }
        }
    const TSeen &zero = seen[0], &one = seen[1], &last = seen[2], &beyond = seen[3];
    const auto numbered = [count] {
        return "customers are numbered 1 to " + std::to_string(count);
    };
    // Tested first, because a file with the depot written as 1 can also hold count + 1. With 4
    // customers, "1 3 5 1" and "1 2 4 1" have four ones, none inside. A single 1 at an end proves
    // nothing, as customer 1 may stand there.
    if (one.Times > 1 && !one.Inside)
        return "1 begins or ends the routes, as the depot would: the depot is left out, and " +
               numbered() + ", the VRPLIB node less one";
    // Nodes 2 to 5 for 4 customers: 5 appears and 1 does not.
    if (beyond.Times > 0 && one.Times == 0)
        return "the numbers run from 2 to " + std::to_string(count + 1) +
               ", as VRPLIB nodes do: " + numbered() + ", the node less one";
    if (zero.Times > 1 && !zero.Inside)
        return "0 begins or ends the routes, as the depot would: the depot is left out";
    // Numbers 0 to 3 for 4 customers: 0 appears and 4 does not. Reached only if the 0 does not
    // look like a depot.
    if (zero.Times > 0 && last.Times == 0)
        return "the numbers run from 0 to " + std::to_string(count - 1) + ": " + numbered();
    // Past the VRPLIB nodes' shift by one: another instance's solution.
    if (largest > count + 1)
        return "the largest customer number is " + std::to_string(largest) +
               ", as in a solution of an instance with " + std::to_string(largest) +
               " customers: this one has " + std::to_string(count);
    return {};
}

// Does nothing for a solution without problems. Otherwise only the first is thrown, so a caller
// that wants them all has to read Problems itself.
void RequireReadable(const TCvrpSolution& solution, const std::string& path) {
    if (solution.Problems.empty()) return;
    const TSolutionProblem& first = solution.Problems.front();
    throw TSolutionFileError(path, first.Line, first.Message, first.Token, NumberingHint(solution));
}

} // namespace geninst
