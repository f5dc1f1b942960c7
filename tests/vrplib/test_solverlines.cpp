// The lines of a solver's file: one longer than any solution's fails, naming
// it, and the lines are counted on past 2^31.
#include "cli/checkreport.h"
#include "vrplib/checker.h"
#include "vrplib/solutionfile.h"
#include "vrplib/solverlines.h"

#include "support/test_host.h"
#ifndef _WIN32
#include "support/fed_pipe.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace geninst;
using geninst::cli::CheckJson;
using geninst::cli::CheckTable;
using geninst::testing::TTestHost;

namespace {

// What reading `path` with TSolverFileLines gave: each line's number and
// length, a line of many bytes by its length alone, and the failure that
// ended the reading.
std::vector<std::string> LinesOf(const std::string& path, int64_t counted = 0) {
    // The list begins with the lines read and ends with the failure, if there was one. A
    // comparison with it therefore checks both the failure's text and that it came after exactly
    // those lines.
    std::vector<std::string> seen;
    try {
        TSolverFileLines lines(path, counted);
        for (std::string_view line; lines.Next(line);) {
            std::string shown(line);
            // Short lines are shown as they are, which suits the route lines of these tests. A
            // longer one is reduced to its length and its byte if all are alike, so that a
            // mismatch does not print 64 MiB. The length test also makes front() valid, as the
            // line cannot be empty here.
            if (line.size() > 20)
                shown = std::to_string(line.size()) + " bytes" +
                        (std::all_of(line.begin(), line.end(),
                                     [&](char c) { return c == line.front(); })
                             ? std::string(" of '") + line.front() + "'"
                             : std::string(", not all alike"));
            seen.push_back(std::to_string(lines.Number()) + ": " + shown);
        }
    } catch (const TSolutionFileError& failure) {
        seen.push_back("line " + std::to_string(failure.Place.Line) + " fails: " + failure.Message);
    }
    return seen;
}

} // namespace

#ifndef _WIN32

// Lines at the longest that a solution may have and beyond it, fed through
// a pipe: the one beyond fails, and the reading takes no more of it than the
// longest line.
TEST(SolverFileLines, ALineLongerThanAnySolutionsFailsNamingIt) {
    using geninst::testing::TFedPipe;
    const std::string block(64 * 1024, 'x');
    // The division below must leave no remainder, or the pipe's whole blocks would fall short of
    // the limit and the "one byte more" case would not cross it. With 67108864 bytes and blocks of
    // 65536 there are 1024 blocks.
    static_assert(MaxSolverLineLength % (64 * 1024) == 0);
    const uint64_t blocks = MaxSolverLineLength / block.size();
    const struct {
        const char* Case;
        std::string Head;
        uint64_t Blocks;
        std::string Tail;
        // What LinesOf must give. In the first case the line carries a CR before its LF, yet
        // 67108864 bytes are expected: the CR is part of the line end and does not count towards
        // the limit.
        std::vector<std::string> Lines;
    } cases[] = {
        {"the longest line, then another",
         "",
         blocks,
         "\r\nRoute #1: 1\n",
         {"1: 67108864 bytes of 'x'", "2: Route #1: 1"}},
        {"the longest line at the end, without a line end",
         "",
         blocks,
         "",
         {"1: 67108864 bytes of 'x'"}},
        {"one byte more",
         "Route #1: 1\n",
         blocks,
         "x\nRoute #2: 2\n",
         {"1: Route #1: 1", "line 2 fails: a line longer than 64 MiB"}},
        {"a line without end",
         "Route #1: 1\r\n\r\n",
         TFedPipe::Endless,
         "",
         {"1: Route #1: 1", "2: ", "line 3 fails: a line longer than 64 MiB"}},
    };
    for (const auto& c : cases) {
        // A new pipe for each case, kept in a variable so that it outlives the reading of its
        // path. The endless case ends only because the reader gives up at the limit; one that
        // looked for the line end first would never return.
        const TFedPipe pipe(c.Head, block, c.Blocks, c.Tail);
        EXPECT_EQ(LinesOf(pipe.Path()), c.Lines) << c.Case;
    }
}

// /dev/zero, a stream of NUL bytes without a line end.
TEST(SolverFileLines, AnEndlessStreamOfZerosFailsAtItsFirstLine) {
    EXPECT_EQ(LinesOf("/dev/zero"),
              std::vector<std::string>{"line 1 fails: a line longer than 64 MiB"});
}

#endif

// The lines numbered on from INT32_MAX - 1: the third is line 2^31 + 1, in
// the numbers, the failures, the problems and the check's reports.
TEST(SolverFileLines, LinesAreCountedPast2To31) {
    TTestHost host;
    // This is 2147483646, so the first line read is 2147483647, the last number a 32-bit int
    // holds, and the second is already beyond it.
    const int64_t counted = INT32_MAX - 1;
    host.WriteFile("counted.sol", "Route #1: 1\nRoute #2: 1\nRoute #3:\n");
    EXPECT_EQ(LinesOf(host.PathOf("counted.sol"), counted),
              (std::vector<std::string>{"2147483647: Route #1: 1", "2147483648: Route #2: 1",
                                        "2147483649: Route #3:"}));

    // Each call overwrites the same file and opens a new reader, so the numbering starts from
    // `counted` again for every text.
    const auto read = [&](const std::string& text) {
        host.WriteFile("given.sol", text);
        TSolverFileLines lines(host.PathOf("given.sol"), counted);
        return ReadCvrpSolution(lines, 2, 1);
    };
    const auto failure = [&](const std::string& text) {
        try {
            read(text);
        } catch (const TSolutionFileError& error) {
            return "line " + std::to_string(error.Place.Line) + ": " + error.Message;
        }
        // Reached only when the text was accepted, so an expected failure that does not come shows
        // up as "read". It is spelled as a std::string because both returns of the lambda must
        // deduce the same type.
        return std::string("read");
    };
    EXPECT_EQ(failure("Route #1: 1\nRoute #2: 2\nRoute #3: x\n"),
              "line 2147483649: 'x' is not a customer number");
    // Two numbers are checked here: that of the line that fails and that of the first cost line,
    // which the reader had to remember.
    EXPECT_EQ(failure("Cost 5\nRoute #1: 1 2\nCost 6\n"),
              "line 2147483649: a second cost line (the first is line 2147483647)");
    EXPECT_EQ(failure("Route #1: 1\nRoute #2: 2\nTOUR_SECTION\n"),
              "line 2147483649: a TOUR_SECTION after route lines (the first is line 2147483647)");
    EXPECT_EQ(failure("TOUR_SECTION\n1\n2\n3\nx\n"), "line 2147483651: 'x' is not a node number");

    // The reading accepts customer 3 and the empty route; it is CheckSolution that reports them as
    // problems.
    const TCvrpSolution solution = read("Route #1: 1\nRoute #2: 1 3\nRoute #3:\n");
    TTestHost points;
    points.WriteFile("Data/Data_From_Fendru.txt", "a\r\nb\r\nc\r\n1 1 2 3.5 4\r\n");
    TPointTable table;
    GenerateInstancePoints(points, table, 2, 1);
    TCvrpInstance instance = FamilyInstance(table, 2, 1, 0);
    instance.Capacity = 100;
    const TSolutionCheck check = CheckSolution(instance, solution, TRounding::Nint);
    std::vector<std::string> problems;
    for (const TSolutionProblem& problem : check.Problems)
        problems.push_back(problem.Text());
    // The order is compared too, and it is not that of the line numbers: the problems of the
    // routes come first, then those of the customers. A customer that is not visited has no line
    // to name.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "line 2147483648: customer '3' is not in 1..2",
                            "line 2147483649: route 3 is empty",
                            "line 2147483648: customer 1 is visited 2 times (lines 2147483647, "
                            "2147483648)",
                            "customer 2 is not visited"}));
    const std::string json = CheckJson(check);
    for (const char* part :
         {"{\"route\":1,\"line\":2147483647,", "{\"route\":2,\"line\":2147483648,",
          "{\"kind\":\"empty_route\",\"line\":2147483649,"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    const std::string report = CheckTable(check);
    // The newline before the row's padding ties the match to the start of a row, and the blank
    // after the number shows that all ten digits stand there uncut.
    EXPECT_NE(report.find("\n    2 2147483648 "), std::string::npos) << report;
}
