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
    TSolutionReader(std::string path, int32_t A, int32_t B) : Path_(std::move(path)), A_(A), B_(B) {
        Solution_.CustomerCount = A * B;
    }

    void Read(std::string_view text, int64_t line) {
        if (Tour_) return Tour_->Read(text, line);
        std::string_view rest = text, first;
        if (!NextWord(rest, first)) return;
        if (EqualsIgnoringCase(first.substr(0, 5), "route")) // the word starts so
            ReadRoute(text, line);
        else if (EqualsIgnoringCase(first, "cost") || EqualsIgnoringCase(first, "cost:"))
            ReadCost(Words(text), line);
        else if (EqualsIgnoringCase(first, "tour_section"))
            StartTour(line);
        else
            Header_.Keep(text, line);
    }

    TCvrpSolution Finish(int64_t lastLine) {
        if (Tour_) Tour_->Finish(Solution_, A_, B_, lastLine);
        if (Solution_.Routes.empty())
            Solution_.Problems.push_back({TProblemKind::NoRoute, 0, "no route in the file"});
        return std::move(Solution_);
    }

private:
    [[noreturn]] void Fail(int64_t line, std::string message, std::string_view word = {}) const {
        throw TSolutionFileError(Path_, line, std::move(message), Shown(word));
    }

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
        Solution_.Problems.insert(Solution_.Problems.end(), unknown.begin(), unknown.end());
        Solution_.Routes.push_back(std::move(route));
    }

    void ReadCost(const std::vector<std::string_view>& words, int64_t line) {
        std::size_t next = 1;
        if (next < words.size() && words[next] == ":") ++next;
        double cost = 0, unit = 0;
        if (next + 1 != words.size()) Fail(line, "a cost line takes one number");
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
        Tour_.emplace(Path_, std::move(Header_));
    }

    std::string Path_;
    int32_t A_, B_;
    TCvrpSolution Solution_;
    TTourHeader Header_;
    std::optional<TTourReader> Tour_;
    std::vector<int64_t> Numbers_;   // of the route line being read
    std::vector<int32_t> Customers_; // the same
};

} // namespace

TCvrpSolution ReadCvrpSolution(const std::string& path, int32_t A, int32_t B) {
    TSolverFileLines lines(path);
    return ReadCvrpSolution(lines, A, B);
}

TCvrpSolution ReadCvrpSolution(TSolverFileLines& lines, int32_t A, int32_t B) {
    TSolutionReader reader(lines.Path(), A, B);
    for (std::string_view text; lines.Next(text);)
        reader.Read(text, lines.Number());
    return reader.Finish(lines.Number());
}

std::string NumberingHint(const TCvrpSolution& solution) {
    if (solution.Tour) return {};
    struct TSeen {
        int Times = 0;
        bool Inside = false; // neither first nor last in its route
    };
    // The numbers that tell a shifted numbering, seen in one pass.
    const int64_t count = solution.CustomerCount;
    const int64_t watched[] = {0, 1, count, count + 1};
    TSeen seen[std::size(watched)];
    for (const TSolutionRoute& route : solution.Routes)
        for (std::size_t i = 0; i < route.Numbers.size(); ++i)
            for (std::size_t w = 0; w < std::size(watched); ++w)
                if (route.Numbers[i] == watched[w]) {
                    ++seen[w].Times;
                    seen[w].Inside |= i > 0 && i + 1 < route.Numbers.size();
                }
    const TSeen &zero = seen[0], &one = seen[1], &last = seen[2], &beyond = seen[3];
    const auto numbered = [count] {
        return "customers are numbered 1 to " + std::to_string(count);
    };
    if (one.Times > 1 && !one.Inside)
        return "1 begins or ends the routes, as the depot would: the depot is left out, and " +
               numbered() + ", the VRPLIB node less one";
    if (beyond.Times > 0 && one.Times == 0)
        return "the numbers run from 2 to " + std::to_string(count + 1) +
               ", as VRPLIB nodes do: " + numbered() + ", the node less one";
    if (zero.Times > 1 && !zero.Inside)
        return "0 begins or ends the routes, as the depot would: the depot is left out";
    if (zero.Times > 0 && last.Times == 0)
        return "the numbers run from 0 to " + std::to_string(count - 1) + ": " + numbered();
    return {};
}

void RequireReadable(const TCvrpSolution& solution, const std::string& path) {
    if (solution.Problems.empty()) return;
    const TSolutionProblem& first = solution.Problems.front();
    throw TSolutionFileError(path, first.Line, first.Message, first.Token, NumberingHint(solution));
}

} // namespace geninst
