// Every command at the limits of A and B, through the real geninst-cli: each
// run ends, with the range failure where the command takes no instance of
// that A and B (the window's 500 points, or the solver formats' 10000), and
// then every file of the program folder is as it was.
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>

using geninst::testing::TProgramFolder;

namespace {

namespace fs = std::filesystem;
using Result = geninst::testing::TProgramResult;

// What the program folder holds: each entry's kind, and a file's bytes and
// time of last change, so that a file written again with the same bytes
// shows too.
std::map<std::string, std::string> Snapshot(const TProgramFolder& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry :
         fs::recursive_directory_iterator(geninst::testing::Utf8Path(folder.ProgramFolder()))) {
        std::string& seen = entries[entry.path().string()];
        if (entry.is_symlink())
            seen = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            seen = "folder";
        else
            seen = std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
                   geninst::testing::ReadWholeFile(entry.path().string());
    }
    return entries;
}

struct TCommandCase {
    const char* Name;
    std::vector<std::string> Arguments; // after the command's --a and --b; %s is given.sol
    int32_t Limit;                      // the most points, and the longest side
    bool PointSet;                      // refuses more than Limit points as well
    int (*ExitWithin)(int64_t points);  // the exit status when A and B are taken
    bool Plots = false;                 // starts the front end when it is done
    int Refused = 1;                    // the exit status of the range failure
};

// Its name in the test's name.
void PrintTo(const TCommandCase& command, std::ostream* out) {
    *out << command.Name;
}

const TCommandCase Commands[] = {
    {"generate", {"generate"}, 500, true, [](int64_t) { return 0; }},
    // An instance without customers is export's own refusal.
    {"export",
     {"export", "--capacity", "100"},
     10000,
     true,
     [](int64_t n) { return n == 0 ? 1 : 0; }},
    {"instance", {"instance"}, 500, true, [](int64_t) { return 0; }, true},
    // A and B only title the solution.
    {"solution", {"solution"}, 500, false, [](int64_t) { return 0; }, true},
    // "Route #1: 1": customer 1 is not in an instance without customers.
    {"solutionSol",
     {"solution", "--sol", "%s"},
     500,
     true,
     [](int64_t n) { return n == 0 ? 1 : 0; },
     true},
    // Valid only where customer 1 is the only one; an instance that cannot
    // be made is one check could not read.
    {"check",
     {"check", "--sol", "%s", "--capacity", "100"},
     10000,
     true,
     [](int64_t n) { return n == 1 ? 0 : 1; },
     false,
     3},
};

class Limits : public ::testing::TestWithParam<TCommandCase> {};

TEST_P(Limits, EveryAAndBEndsAndARefusalTouchesNoFile) {
    const TCommandCase& command = GetParam();
    TProgramFolder folder;
    folder.WriteFile("Data/Data_From_Fendru.txt", "a\r\nb\r\nc\r\n1 1 2 3.5 4\r\n");
    folder.WriteFile("given.sol", "Route #1: 1\n");
    const int32_t values[] = {INT32_MIN, -1, 0, 1, 500, 501, 10000, 10001, INT32_MAX};
    for (const int32_t A : values)
        for (const int32_t B : values) {
            const std::string what = "A=" + std::to_string(A) + " B=" + std::to_string(B);
            std::vector<std::string> arguments{
                command.Arguments.front(), "--a=" + std::to_string(A), "--b=" + std::to_string(B)};
            for (std::size_t i = 1; i < command.Arguments.size(); ++i)
                arguments.push_back(command.Arguments[i] == "%s" ? folder.PathOf("given.sol")
                                                                 : command.Arguments[i]);
            const auto before = Snapshot(folder);
            const Result r = folder.Cli(arguments);
            const int64_t points = int64_t{A} * B;
            const int32_t limit = command.Limit;
            const bool sides = A >= 0 && B >= 0 && A <= limit && B <= limit;
            if (sides && (!command.PointSet || points <= limit)) {
                EXPECT_EQ(r.Exit, command.ExitWithin(points)) << what << "\n" << r.Err;
                EXPECT_EQ(r.Err.find("hors limites"), std::string::npos) << what;
#ifdef _WIN32
                // The stand-in for the front end is not waited for: it has
                // written all it writes once its started.txt shows.
                if (command.Plots && r.Exit == 0) {
                    EXPECT_TRUE(geninst::testing::WaitUntil([&] {
                        return folder.Exists("tmp/started.txt");
                    })) << what;
                    fs::remove(geninst::testing::Utf8Path(folder.PathOf("tmp/started.txt")));
                }
#endif
                continue;
            }
            EXPECT_EQ(r.Exit, command.Refused) << what;
            const std::string most = std::to_string(limit);
            EXPECT_EQ(r.Err, "geninst-cli: an instance has at most " + most +
                                 " points: A and B from 0 to " + most + ", A x B at most " + most +
                                 "\nInstance hors limites : " + what + " (au plus " + most +
                                 " points)\n");
            EXPECT_EQ(r.Out, "") << what;
            EXPECT_EQ(Snapshot(folder), before) << what;
        }
}

INSTANTIATE_TEST_SUITE_P(Commands, Limits, ::testing::ValuesIn(Commands),
                         [](const auto& test) { return std::string(test.param.Name); });

} // namespace
