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

#include "instance/cvrpinstance.h"
#include "vrplib/solution.h"

#include <cstdint>
#include <string>

namespace geninst {

class TSolverFileLines;

TSolutionFor SolutionFor(const TCvrpInstance& instance);
TSolutionFor SolutionForFamily(int32_t A, int32_t B);

// Reads the whole file, in either layout, against the instance; a problem
// of the solution is recorded. Raises TSolutionFileError for a file that
// does not read (a malformed line, a tour for another instance, CVRPLIB
// routes for an instance whose depot is not node 1, an instance file), and
// the text layer's failures for the file itself.
TCvrpSolution ReadCvrpSolution(const std::string& path, const TSolutionFor& instance);
// The same from the lines of a file that is open, as they number them.
TCvrpSolution ReadCvrpSolution(TSolverFileLines& lines, const TSolutionFor& instance);
// Against the family's A x B instance.
inline TCvrpSolution ReadCvrpSolution(const std::string& path, int32_t A, int32_t B) {
    return ReadCvrpSolution(path, SolutionForFamily(A, B));
}
inline TCvrpSolution ReadCvrpSolution(TSolverFileLines& lines, int32_t A, int32_t B) {
    return ReadCvrpSolution(lines, SolutionForFamily(A, B));
}

// One line for numbers that look shifted by one (VRPLIB nodes, numbers from
// 0, the depot written as 1 or 0), or that go well past the customers, as
// those of another instance's solution; empty when they do not.
std::string NumberingHint(const TCvrpSolution& solution);

// Raises TSolutionFileError for the first problem that reading found.
void RequireReadable(const TCvrpSolution& solution, const std::string& path);

} // namespace geninst
