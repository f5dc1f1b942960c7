// TSPLIB tour files, as LKH-3 writes them for a CVRP:
//
//   NAME : Fendru-H3-n281.27591.tour
//   COMMENT : Length = 27591
//   COMMENT : Found by LKH-3 [...]
//   TYPE : TOUR
//   DIMENSION : 290
//   TOUR_SECTION
//   1
//   32
//   ...
//   -1
//   EOF
//
// Node 1 is the depot and node k + 1 customer k, as in the exported file
// (an instance file may put its depot at another node, which the tour names
// as such); the nodes above the instance's are copies of the depot, one for each vehicle
// but the first, and DIMENSION counts them. The depot and its copies cut the
// tour, a cycle, into routes; two of them side by side are a vehicle left
// unused. -1 ends the tour.
#pragma once

#include "vrplib/solution.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

struct TTourHeaderLine {
    std::string Value;
    int64_t Line = 0; // 0 when the file has no such line
};

// The lines before TOUR_SECTION that say which instance the tour is for.
struct TTourHeader {
    TTourHeaderLine Name, Type, Dimension;
    std::vector<TTourHeaderLine> Comments;

    // Keeps a line "KEY : value" whose key (any case) is one of these.
    void Keep(std::string_view text, int64_t line);
};

class TTourReader {
public:
    TTourReader(std::string path, TTourHeader header)
        : Path_(std::move(path)), Header_(std::move(header)) {}

    // A line from the one after TOUR_SECTION on.
    void Read(std::string_view text, int64_t line);

    // Puts the routes and the cost into `solution`, which may hold a cost
    // line already. Raises TSolutionFileError when the header does not fit
    // the instance or the tour does not end; `lastLine` is the file's.
    void Finish(TCvrpSolution& solution, const TSolutionFor& instance, int64_t lastLine) const;

private:
    struct TNode {
        int64_t Number; // INT64_MAX beyond 32 bits
        int64_t Line;
        std::string Word;
    };

    [[noreturn]] void Fail(int64_t line, std::string message, std::string_view word = {},
                           std::string hint = {}) const;
    void CheckName(const TSolutionFor& instance) const;
    // The tour's DIMENSION, checked against `nodes`, or INT64_MAX without one.
    int64_t CheckedDimension(int64_t nodes, int64_t copies) const;
    void ReadCost(TCvrpSolution& solution) const;

    std::string Path_;
    TTourHeader Header_;
    std::vector<TNode> Nodes_;
    bool Ended_ = false;
};

} // namespace geninst
