/*
 * Turns a TSPLIB tour into the routes and cost of a solution. The header is gathered first and
 * handed to the reader, which then collects node numbers line by line until -1; Finish judges them
 * all together, because telling depot copies from unknown nodes takes the instance's size and the
 * number of nodes above it. A header that does not fit or a malformed tour raises
 * TSolutionFileError, while a node outside the instance is recorded as a problem and reading goes
 * on.
 */
#include "vrplib/tourfile.h"

#include "textfiles/numbertext.h"
#include "vrplib/solutionwords.h"
#include "vrplib/vrpfile.h"

#include <algorithm>
#include <climits>

namespace geninst {

using namespace solutionwords;

namespace {

// What follows `word` (any case) at the start of `text`, trimmed; nothing
// when `text` does not start with it.
std::optional<std::string_view> After(std::string_view text, std::string_view word) {
    text = Trimmed(text);
    // `word` must be in lower case already, as only the text is lowered. The lowered prefix is a
    // temporary, so the result is cut from `text` itself.
    if (text.size() < word.size() || Lower(text.substr(0, word.size())) != word)
        return std::nullopt;
    return Trimmed(text.substr(word.size()));
}

// The cost word of a comment "Length = 27591", or of "Cost = 0_27591"
// (penalty, then length); empty for other comments. LKH-3 writes a
// "Cost = <penalty>" alone beside a "Length" line, which is no cost.
std::string_view CostWordOf(std::string_view comment) {
    // "Cost = 0_27591" leaves "= 0_27591" after the key, "0_27591" after the sign and "27591"
    // after the underscore. The equals sign may be missing in either form.
    std::optional<std::string_view> rest = After(comment, "length");
    if (!rest) {
        rest = After(comment, "cost");
        if (!rest || rest->find('_') == std::string_view::npos) return {};
        if (const std::optional<std::string_view> value = After(*rest, "=")) rest = value;
        return rest->substr(rest->find('_') + 1);
    }
    if (const std::optional<std::string_view> value = After(*rest, "=")) return *value;
    return *rest;
}

// Whether `name` is one that the export gives to the A x B instance, for
// some preset number.
bool IsNameOf(std::string_view name, int32_t A, int32_t B) {
    constexpr std::string_view Family = "Fendru-H";
    if (!name.starts_with(Family)) return false;
    const std::string_view rest = name.substr(Family.size());
    const std::string_view digits = rest.substr(0, rest.find('-'));
    // At most three digits and a value up to 255 make the cast to uint8_t exact. Building the name
    // again and comparing it whole checks the node count, and A and B where the name has them, not
    // just the preset.
    if (digits.empty() || digits.size() > 3 || !AllDigits(digits)) return false;
    const int64_t preset = DigitsValue(digits);
    return preset <= 255 && name == VrpInstanceName(A, B, static_cast<uint8_t>(preset));
}

} // namespace

void TTourHeader::Keep(std::string_view text, int64_t line) {
    // The first colon parts key from value, so a value may hold colons of its own.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return;
    const std::string key = Lower(Trimmed(text.substr(0, colon)));
    // Copied into strings, since a line from TSolverFileLines is valid only until the next one is
    // asked for.
    TTourHeaderLine kept{std::string(Trimmed(text.substr(colon + 1))), line};
    if (key == "comment") {
        Comments.push_back(std::move(kept));
        return;
    }
    for (auto [name, field] :
         {std::pair{"name", &Name}, {"type", &Type}, {"dimension", &Dimension}})
        if (key == name && field->Line == 0) {
            *field = std::move(kept);
            return;
        }
}

void TTourReader::Fail(int64_t line, std::string message, std::string_view word,
                       std::string hint) const {
    throw TSolutionFileError(Path_, line, std::move(message), Shown(word), std::move(hint));
}

void TTourReader::Read(std::string_view text, int64_t line) {
    for (std::string_view word : Words(text)) {
        // Tested for each word, so the rest of the line that holds -1 is ignored as well as later
        // lines.
        if (Ended_) return; // what follows the tour, such as EOF
        if (word == "-1") {
            Ended_ = true;
        } else if (AllDigits(word)) {
            const int64_t number = DigitsValue(word);
            // A number beyond 32 bits becomes INT64_MAX, which ranks it above the instance's
            // nodes; its text is kept for the message.
            Nodes_.push_back({number < 0 ? INT64_MAX : number, line, std::string(word)});
        } else if (word == "EOF") {
            // Catches an EOF written before -1; a file that merely stops is caught by Finish.
            Fail(line, "the tour ends without -1");
        } else {
            Fail(line, Quoted(word) + " is not a node number", word);
        }
    }
}

void TTourReader::CheckName(const TSolutionFor& instance) const {
    const TTourHeaderLine& name = Header_.Name;
    // A tour without a NAME line is accepted for any instance.
    if (name.Line == 0) return;
    if (!instance.Family) {
        // LKH-3 adds the cost and ".tour" to the instance's name, which may
        // hold points of its own.
        const std::string_view value = name.Value;
        // The point after the prefix matters: for the instance X-n10, "X-n10.52.tour" fits and
        // "X-n101.52.tour" does not. Equality is tested first, so the index past the prefix stays
        // inside the value.
        if (instance.Name.empty() || value == instance.Name ||
            (value.starts_with(instance.Name) && value[instance.Name.size()] == '.'))
            return;
        Fail(name.Line,
             "the tour is for the instance " + Quoted(value.substr(0, value.find('.'))) +
                 ", not for " + Quoted(instance.Name),
             value, "give the instance file that was solved");
    }
    const int32_t A = instance.A, B = instance.B;
    // The names that the export gives hold no point, so the first one ends the instance's name.
    const std::string_view family = std::string_view(name.Value).substr(0, name.Value.find('.'));
    if (IsNameOf(family, A, B)) return;
    Fail(name.Line,
         "the tour is for the instance " + Quoted(family) + ", not for A=" + IntegerText(A) +
             " B=" + IntegerText(B),
         family, "give the A and B, or the preset, of the instance that was solved");
}

int64_t TTourReader::CheckedDimension(int64_t nodes, int64_t copies) const {
    const TTourHeaderLine& dimension = Header_.Dimension;
    // Without a DIMENSION there is no upper bound, and Finish takes each number above the
    // instance's nodes for a copy of the depot.
    if (dimension.Line == 0) return INT64_MAX;
    const int64_t value = AllDigits(dimension.Value) ? DigitsValue(dimension.Value) : -1;
    // An empty value passes AllDigits and reads as 0, hence the separate test.
    if (value < 0 || dimension.Value.empty())
        Fail(dimension.Line, Quoted(dimension.Value) + " is not a DIMENSION", dimension.Value);
    // For 281 nodes and a tour with 9 entries above 281, DIMENSION must be 290.
    if (value != nodes + copies)
        Fail(dimension.Line,
             "DIMENSION " + dimension.Value + " is not the instance's " + std::to_string(nodes) +
                 " nodes and the tour's " + std::to_string(copies) +
                 (copies == 1 ? " copy" : " copies") + " of the depot",
             dimension.Value);
    return value;
}

void TTourReader::ReadCost(TCvrpSolution& solution) const {
    for (const TTourHeaderLine& comment : Header_.Comments) {
        const std::string_view word = CostWordOf(comment.Value);
        if (word.empty()) continue;
        double cost = 0, unit = 0;
        // Qualified, because the member of the same name hides the function that parses the word.
        if (!solutionwords::ReadCost(word, cost, unit))
            Fail(comment.Line, Quoted(word) + " is not a cost", word);
        // Met by a second comment with a cost, and also when the solution already held a cost line
        // before Finish.
        if (solution.Cost)
            Fail(comment.Line, "a second cost line (the first is line " +
                                   std::to_string(solution.CostLine) + ")");
        solution.Cost = cost;
        solution.CostUnit = unit;
        solution.CostLine = comment.Line;
    }
}

void TTourReader::Finish(TCvrpSolution& solution, const TSolutionFor& instance,
                         int64_t lastLine) const {
    const TTourHeaderLine& type = Header_.Type;
    if (type.Line != 0 && Lower(type.Value) != "tour")
        Fail(type.Line, "TYPE " + Quoted(type.Value) + ": a tour file has TYPE : TOUR", type.Value);
    CheckName(instance);
    if (!Ended_) Fail(lastLine, "the tour does not end with -1");
    ReadCost(solution);

    const int64_t nodes = int64_t{instance.CustomerCount} + 1;
    const int64_t depot = instance.DepotNode;
    // Counts entries, not distinct numbers: a node listed twice above the instance's counts twice.
    const auto copies = std::count_if(Nodes_.begin(), Nodes_.end(),
                                      [&](const TNode& node) { return node.Number > nodes; });
    const int64_t dimension = CheckedDimension(nodes, copies);
    // With 281 nodes and DIMENSION 290, nodes 282 to 290 are depots and 300 is an unknown node.
    auto isDepot = [&](int64_t n) { return n == depot || (n > nodes && n <= dimension); };
    const auto first = std::find_if(Nodes_.begin(), Nodes_.end(),
                                    [&](const TNode& node) { return isDepot(node.Number); });
    // An empty tour passes: the loop below does not run, and the solution gets no routes.
    if (first == Nodes_.end() && !Nodes_.empty())
        Fail(Nodes_.front().Line,
             "the tour does not visit the depot, node " + std::to_string(depot));

    // Around the cycle from the first depot on, and back to it.
    const std::size_t start = static_cast<std::size_t>(first - Nodes_.begin());
    TSolutionRoute route;
    // Runs through k = size, which comes back to the first depot and so closes the last route.
    // With the depot at node 1 and 281 nodes, the tour 5 1 7 282 is walked as 7, 282, 5, 1 and
    // gives the routes {6} and {4}.
    for (std::size_t k = 1; k <= Nodes_.size(); ++k) {
        const TNode& node = Nodes_[(start + k) % Nodes_.size()];
        if (isDepot(node.Number)) {
            // Two depots side by side leave nothing between them, so no empty route is added.
            if (!route.Numbers.empty()) solution.Routes.push_back(std::move(route));
            route = {};
            continue;
        }
        // Numbers, not Customers, tells whether the route has begun, since an unknown node may
        // come first.
        if (route.Numbers.empty()) route.Line = node.Line;
        // Customer k is node k + 1 when the depot is node 1; the nodes past
        // the depot shift so in any case.
        const int64_t customer =
            node.Number >= 1 && node.Number < depot ? node.Number : node.Number - 1;
        // With the depot at node 3, node 2 stays customer 2 and node 4 becomes customer 3.
        route.Numbers.push_back(node.Number == INT64_MAX ? -1 : customer);
        // Only the instance's own nodes reach Customers, so the cast to 32 bits is exact; Numbers
        // holds the unknown ones too.
        if (node.Number >= 1 && node.Number <= nodes)
            route.Customers.push_back(static_cast<int32_t>(customer));
        else
            solution.Problems.push_back({TProblemKind::UnknownCustomer, node.Line,
                                         "node " + Quoted(node.Word) + " is not in 1.." +
                                             std::to_string(std::min(dimension, nodes + copies)),
                                         Shown(node.Word)});
    }
}

} // namespace geninst
