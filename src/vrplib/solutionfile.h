// Solutions as the solvers write them, in one of two layouts. The CVRPLIB
// layout (HGS-CVRP, PyVRP, vrplib's writer):
//
//   Route #1: 31 46 35
//   Route #2: 12 7
//   Cost 27591
//
// Customers are numbered 1 to A x B (the VRPLIB node less one), the depot is
// left out; lines that are neither a route nor the cost are ignored. The
// TSPLIB tour layout (LKH-3), told by its TOUR_SECTION: see tourfile.h.
#pragma once

#include "base/failures.h"
#include "instance/pointset.h"
#include "platform/file.h"
#include "platform/host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

class TSolverFileLines;

enum class TProblemKind {
    UnknownCustomer, // a number outside 1 to A x B
    NoRoute,
    Duplicate, // a customer visited more than once
    Missing,   // customers not visited
    EmptyRoute,
    OverCapacity,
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

// Reads the whole file, in either layout, against the A x B instance; a
// problem of the solution is recorded. Raises TSolutionFileError for a file
// that does not read (a malformed line, a tour for another instance), and
// the text layer's failures for the file itself.
TCvrpSolution ReadCvrpSolution(const std::string& path, int32_t A, int32_t B);
// The same from the lines of a file that is open, as they number them.
TCvrpSolution ReadCvrpSolution(TSolverFileLines& lines, int32_t A, int32_t B);

// One line for numbers that look shifted by one (VRPLIB nodes, numbers from
// 0, the depot written as 1 or 0); empty when they do not.
std::string NumberingHint(const TCvrpSolution& solution);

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

// Raises TSolutionFileError for the first problem that reading found.
void RequireReadable(const TCvrpSolution& solution, const std::string& path);

// Replaces Solution/Solution.txt with the coordinates of each route, from
// the depot and back to it, one point a line. The file is written beside
// and then put in place, so a failure leaves the old one as it was; the old
// one is kept as Solution/Solution.txt.previous, whose path is returned
// (empty when there was no Solution.txt). New files that a killed run left
// beside Solution.txt, last written before `started` (the start of the
// command), are removed first.
std::string WriteRoutePoints(const THost& host, const TPointTable& table,
                             const TCvrpSolution& solution, platform::TFileTime started);

// Solution/Solution.txt from the solution at `path` for the A x B instance,
// once the whole file has read without a problem; returns as
// WriteRoutePoints does.
std::string WriteSolutionFileFrom(THost& host, int32_t A, int32_t B, const std::string& path,
                                  platform::TFileTime started);

} // namespace geninst
