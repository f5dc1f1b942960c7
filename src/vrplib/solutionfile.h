// Solutions in the CVRPLIB layout, as the solvers write them:
//
//   Route #1: 31 46 35
//   Route #2: 12 7
//   Cost 27591
//
// Customers are numbered 1 to A x B (the VRPLIB node less one), the depot is
// left out; lines that are neither a route nor the cost are ignored.
#pragma once

#include "instance/pointset.h"
#include "platform/host.h"
#include "textfiles/failures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

enum class TProblemKind {
    Malformed,       // a route or cost line that does not read
    UnknownCustomer, // a number outside 1 to A x B
    NoRoute,
    Duplicate, // a customer visited more than once
    Missing,   // customers not visited
    EmptyRoute,
    OverCapacity,
    CostMismatch,
};

// "malformed", "unknown_customer", ...: the names scripts see.
std::string_view ProblemKindName(TProblemKind kind);

struct TSolutionProblem {
    TProblemKind Kind;
    int32_t Line = 0; // 0 when no single line is at fault
    std::string Message;
    std::string Token = {}; // the word at fault as the message shows it, if one is

    // "line 4: <message>", or the message alone.
    std::string Text() const;
};

struct TSolutionRoute {
    int32_t Line = 0;
    std::vector<int32_t> Customers; // the known ones, in visiting order
    std::size_t Visits = 0;         // numbers on the line, known or not
};

struct TCvrpSolution {
    std::vector<TSolutionRoute> Routes;
    std::optional<double> Cost;
    int32_t CostLine = 0;
    // What reading found: malformed lines, unknown customers, no route.
    std::vector<TSolutionProblem> Problems;
};

// Reads the whole file; a problem of its content is recorded, not raised.
// Raises the text layer's failures for the file itself.
TCvrpSolution ReadCvrpSolution(const std::string& path, int32_t customerCount);

// A solution file that cannot be drawn: the cause, at the file, the line
// and the word at fault where there is one.
class TSolutionFileError : public TFailure {
public:
    TSolutionFileError(const std::string& path, const TSolutionProblem& problem)
        : TFailure(problem.Message, {path, problem.Line, problem.Token}) {}
};

// Raises TSolutionFileError for the first problem that reading found.
void RequireReadable(const TCvrpSolution& solution, const std::string& path);

// Replaces Solution/Solution.txt with the coordinates of each route, from
// the depot and back to it, one point a line. The file is written beside
// and then put in place, so a failure leaves the old one as it was; the old
// one is kept as Solution/Solution.txt.previous, whose path is returned
// (empty when there was no Solution.txt).
std::string WriteRoutePoints(const THost& host, const TPointTable& table,
                             const TCvrpSolution& solution);

// Solution/Solution.txt from the CVRPLIB solution at `path` for the A x B
// instance, once the whole file has read without a problem; returns as
// WriteRoutePoints does.
std::string WriteSolutionFileFrom(THost& host, int32_t A, int32_t B, const std::string& path);

} // namespace geninst
