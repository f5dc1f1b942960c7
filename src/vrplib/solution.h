// A solution of a CVRP instance as the readers make it of either layout
// (solutionfile.h, tourfile.h): its routes, its cost and the problems that
// reading found, and the failure of a file that does not read.
#pragma once

#include "base/failures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

enum class TProblemKind {
    UnknownCustomer, // a number outside 1 to A x B
    NoRoute,
    Duplicate, // a customer visited more than once
    Missing,   // customers not visited
    EmptyRoute,
    OverCapacity,
    OverLimit,     // a route longer than the route-length limit
    TooManyRoutes, // more routes than the fleet has vehicles
    CostMismatch,
};

// "unknown_customer", "no_route", ...: the names scripts see.
std::string_view ProblemKindName(TProblemKind kind);

struct TSolutionProblem {
    TProblemKind Kind;
    int64_t Line = 0; // 0 when no single line is at fault
    std::string Message;
    std::string Token = {}; // the word at fault as the message shows it, if one is

    // "line 4: <message>", or the message alone.
    std::string Text() const;
};

struct TSolutionRoute {
    int64_t Line = 0;
    std::vector<int32_t> Customers; // the known ones, in visiting order
    // Every customer number as written, known or not (-1 beyond 32 bits).
    std::vector<int64_t> Numbers;
};

struct TCvrpSolution {
    int32_t CustomerCount = 0; // A x B
    bool Tour = false;         // read from a TSPLIB tour file
    std::vector<TSolutionRoute> Routes;
    std::optional<double> Cost;
    double CostUnit = 0; // the place value of the cost's last digit: 0.1 for "17153.9"
    int64_t CostLine = 0;
    // What reading found: unknown customers, no route.
    std::vector<TSolutionProblem> Problems;
};

// What the readers need of the instance a solution is for: its customers,
// its depot among the file's nodes, and what a tour's NAME and DIMENSION
// are checked against.
struct TSolutionFor {
    int32_t CustomerCount = 0;
    int64_t DepotNode = 1;
    // A family instance: a tour's NAME is one the export gives to A x B.
    bool Family = false;
    int32_t A = 0, B = 0;
    std::string Name; // else the instance file's NAME, when it has one
};

// A solution file that cannot be read or drawn: the cause, at the file, the
// line and the word at fault where there is one, and what to change where
// that is known.
class TSolutionFileError : public TFailure {
public:
    TSolutionFileError(const std::string& path, int64_t line, std::string message,
                       std::string token = {}, std::string hint = {})
        : TFailure(std::move(message), {path, line, std::move(token)}), Hint(std::move(hint)) {}

    std::string Hint;
};

} // namespace geninst
