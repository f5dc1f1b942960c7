// geninst-cli suite and run as the command line gives them: what they say,
// their exit statuses, and the run's record and log beside the solution.
#include "support/cli_run.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace geninst;
using geninst::testing::ReadWholeFile;
using geninst::testing::RunCommandLine;
using geninst::testing::TTempFolder;

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// A run's record of key=value lines.
std::map<std::string, std::string> Record(const std::string& path) {
    // The first '=' parts key from value, so a value may hold more of them. A line without one
    // maps to itself, and a repeated key keeps its last value.
    std::map<std::string, std::string> record;
    std::istringstream in(ReadWholeFile(path));
    for (std::string line; std::getline(in, line);)
        record[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return record;
}
#endif

} // namespace

TEST(SuiteCommand, NamesThePointsItLeavesOutAndEndsWithOne) {
    TTempFolder folder;
    const std::string dir = folder.Path() + "s";
    // One good and one impossible capacity: the good one is written, and status 1 tells that a
    // point was left out.
    const auto result =
        RunCommandLine({"suite", dir, "--a", "10", "--b", "3", "--capacity", "100,5"});
    EXPECT_EQ(result.Exit, 1);
    EXPECT_EQ(result.Err, "geninst-cli: A10-B3-Q5: The capacity 5 is below the largest demand 30: "
                          "no solution can exist\n");
    const std::string sep(1, PathSeparator);
    EXPECT_EQ(result.Out, dir + sep + "manifest.csv: 1 written, 0 kept\n");
    EXPECT_TRUE(fs::exists(dir + "/instances/A10-B3-Q100.vrp"));

    // With the impossible capacity gone the status is 0. The seeds 2,4-5 are a single value and a
    // range, 2, 4 and 5, hence 3 jobs for one instance and one solver.
    const auto again = RunCommandLine({"suite", dir, "--a", "10", "--b", "3", "--capacity", "100",
                                       "--run", "x=true {instance}", "--seeds", "2,4-5"});
    EXPECT_EQ(again.Exit, 0) << again.Err;
    EXPECT_EQ(again.Out,
              dir + sep + "manifest.csv: 0 written, 1 kept; " + dir + sep + "jobs.txt: 3 jobs\n");
}

TEST(SuiteCommand, LimitsAndServiceTimesInTheGrid) {
    TTempFolder folder;
    const std::string dir = folder.Path() + "s";
    // Two limits and one service time make two points. The route to customer 21 takes 190, of
    // which 10 is service and 180 the way there and back, so 100 is refused and 650.5 is enough.
    const auto result = RunCommandLine({"suite", dir, "--a", "10", "--b", "3", "--capacity", "100",
                                        "--max-distance", "100,650.5", "--service-time", "10"});
    EXPECT_EQ(result.Exit, 1);
    EXPECT_EQ(result.Err, "geninst-cli: A10-B3-Q100-L100-S10: The route-length limit 100 is below "
                          "190, the length of the route to customer 21 and back with its service "
                          "time 10: no solution can exist\n");
    const std::string vrp = ReadWholeFile(dir + "/instances/A10-B3-Q100-L650.5-S10.vrp");
    // The newline in front ties the match to the start of a line.
    EXPECT_NE(vrp.find("\nDISTANCE : 650.5\n"), std::string::npos) << vrp.substr(0, 400);
    EXPECT_NE(vrp.find("\nSERVICE_TIME : 10\n"), std::string::npos) << vrp.substr(0, 400);
    const std::string manifest = ReadWholeFile(dir + "/manifest.csv");
    EXPECT_NE(manifest.find("\nA10-B3-Q100-L650.5-S10,instances/A10-B3-Q100-L650.5-S10.vrp,"),
              std::string::npos)
        << manifest;
    // 10 x 3 = 30 customers with a total demand of 600, so at least 600 / 100 = 6 vehicles. The
    // empty field is K.
    EXPECT_NE(manifest.find(",10,3,30,100,650.5,10,,600,6,nint,"), std::string::npos) << manifest;

    // A limit of 0 is a wrong command line, told by status 2, and not a point left out, which
    // would give 1.
    const auto wrong = RunCommandLine(
        {"suite", dir, "--a", "10", "--b", "3", "--capacity", "100", "--max-distance", "0"});
    EXPECT_EQ(wrong.Exit, 2);
}

#ifndef _WIN32
// A program that ends by itself passes its status on, here 4. One past its time is stopped by
// SIGTERM, signal 15, and reported as 128 + 15 = 143, as shells do. The exec puts sleep in the
// shell's place, so the signal meets sleep itself and no child of the shell lives on.
TEST(RunCommand, RecordsTheRunBesideTheSolution) {
    const struct {
        const char* Name;
        std::vector<std::string> Command;
        int Exit;
        const char* TimedOut;
        const char* Log;
    } cases[] = {
        {"ends", {"/bin/sh", "-c", "echo working; exit 4"}, 4, "0", "working\n"},
        {"past its time",
         {"/bin/sh", "-c", "echo started; exec sleep 60"},
         128 + 15,
         "1",
         "started\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        // The folders solutions/i1 do not exist yet; the run has to make them.
        const std::string solution = folder.Path() + "solutions/i1/lkh-7.sol";
        std::vector<std::string> line{"run",    "--name",     "lkh",    "--seed",
                                      "7",      "--instance", "i1.vrp", "--solution",
                                      solution, "--timeout",  "1",      "--"};
        // What follows "--" is the program and its arguments, passed on word by word, so options
        // such as -c are not taken for the run's own.
        line.insert(line.end(), c.Command.begin(), c.Command.end());
        const auto result = RunCommandLine(line);
        EXPECT_EQ(result.Exit, c.Exit) << result.Err;
        // The record and the log take the solution's path with .run and .log in place of .sol.
        const auto record = Record(folder.Path() + "solutions/i1/lkh-7.run");
        EXPECT_EQ(record.at("name"), "lkh");
        EXPECT_EQ(record.at("seed"), "7");
        EXPECT_EQ(record.at("instance"), "i1.vrp");
        EXPECT_EQ(record.at("timeout_seconds"), "1");
        EXPECT_EQ(record.at("exit_status"), std::to_string(c.Exit));
        EXPECT_EQ(record.at("timed_out"), c.TimedOut);
        // The time taken differs from run to run, so only its presence is checked.
        EXPECT_FALSE(record.at("wall_seconds").empty());
        EXPECT_EQ(ReadWholeFile(folder.Path() + "solutions/i1/lkh-7.log"), c.Log);
        // Nothing is left beside them.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path() + "solutions/i1"))
            files += entry.is_regular_file();
        // The .run and the .log: neither command writes a solution, and a temporary file left
        // behind would make the count 3.
        EXPECT_EQ(files, 2u);
    }
}

TEST(RunCommand, AProgramThatCannotStart) {
    TTempFolder folder;
    const auto result =
        RunCommandLine({"run", "--name", "a", "--seed", "1", "--instance", "i", "--solution",
                        folder.Path() + "a-1.sol", "--", folder.Path() + "missing-solver"});
    // 127 is the status shells give for a command that is not found.
    EXPECT_EQ(result.Exit, 127);
    EXPECT_EQ(result.Err, "geninst-cli: cannot start " + folder.Path() +
                              "missing-solver: No such file or directory\n");
    // A failed start still leaves a record, with the system's reason under "failure", so the job
    // does not vanish without a trace.
    const auto record = Record(folder.Path() + "a-1.run");
    EXPECT_EQ(record.at("exit_status"), "127");
    EXPECT_EQ(record.at("failure"), "No such file or directory");
}

TEST(RunCommand, ALinkPlantedAtTheRecordIsReplacedNotWrittenThrough) {
    TTempFolder folder;
    const std::string victim = folder.Path() + "victim";
    { std::ofstream(victim) << "keep\n"; }
    // Both names the run will write already exist as links to another file. Opening them for
    // writing would follow the links and empty that file.
    fs::create_symlink(victim, folder.Path() + "a-1.run");
    fs::create_symlink(victim, folder.Path() + "a-1.log");
    const auto result =
        RunCommandLine({"run", "--name", "a", "--seed", "1", "--instance", "i", "--solution",
                        folder.Path() + "a-1.sol", "--", "/bin/sh", "-c", "echo out"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    // The unchanged bytes rule out writing through either link.
    EXPECT_EQ(ReadWholeFile(victim), "keep\n");
    EXPECT_FALSE(fs::is_symlink(folder.Path() + "a-1.run"));
    EXPECT_EQ(ReadWholeFile(folder.Path() + "a-1.log"), "out\n");
}
#endif
