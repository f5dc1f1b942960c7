// A suite's instance files, manifest and jobs, written into a folder of the
// test's own; the jobs' words as the shell reads them back.
#include "experiments/suite.h"

#include "base/failures.h"
#include "experiments/sha256.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace geninst;
using geninst::testing::TTestHost;

namespace fs = std::filesystem;

// Optional values left out of a point leave no trace in its name: with S set and L not, S follows
// Q directly, as in A1-B1-Q100-S0.25. Numbers take their short form, so a limit of 1800 reads
// L1800 and one of 650.5 reads L650.5. These names become file names and manifest keys, so
// changing the form would part a suite from what it already holds.
TEST(Suite, InstanceNamesSayTheirParameters) {
    const struct {
        TSuitePoint Point;
        const char* Name;
    } cases[] = {
        {{40, 14, 1200, std::nullopt, std::nullopt, std::nullopt}, "A40-B14-Q1200"},
        {{40, 14, 1200, 1800, std::nullopt, std::nullopt}, "A40-B14-Q1200-L1800"},
        {{40, 14, 1200, 650.5, 10, 7}, "A40-B14-Q1200-L650.5-S10-K7"},
        {{1, 1, 100, std::nullopt, 0.25, std::nullopt}, "A1-B1-Q100-S0.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuiteInstanceName(c.Point), c.Name);
}

TEST(Suite, GridHoldsEachPointOnce) {
    // H1 given as a preset and as its A and B is one instance.
    const std::vector<TSidesCapacity> instances = {{20, 10, 100}, {20, 10, 100}, {20, 10, 200}};
    // Three rows hold two distinct instances, and two values of K make 2 x 2 = 4 points. An empty
    // list adds no part to the name rather than emptying the grid. K varies fastest, and the
    // instances keep the order in which they first appear.
    const std::vector<TSuitePoint> points = SuiteGrid(instances, {}, {}, {5, 9});
    std::vector<std::string> names;
    for (const TSuitePoint& point : points)
        names.push_back(SuiteInstanceName(point));
    EXPECT_EQ(names, (std::vector<std::string>{"A20-B10-Q100-K5", "A20-B10-Q100-K9",
                                               "A20-B10-Q200-K5", "A20-B10-Q200-K9"}));
}

#ifndef _WIN32
// A real shell does the reading, so the quoting is checked against sh itself and not against a
// second copy of its rules. /bin/sh is needed, hence the guard.
TEST(Suite, ShellReadsQuotedWordsBackAsTheyWere) {
    for (const std::string word : {"plain", "", "two words", "it's", "'", "$(touch x)", "`id`",
                                   "a\"b", "back\\slash", "*", "~", "new\nline", "-n", "a;b|c&d"}) {
        SCOPED_TRACE(word);
        // printf %s adds no newline and takes no option from the word "-n" after its format, so
        // the output can be compared byte for byte. Lost quoting would show: two arguments reuse
        // the format, and "two words" would come back as "twowords".
        const geninst::testing::TProgramResult shell =
            geninst::testing::RunProgram({"/bin/sh", "-c", "printf %s " + ShellQuoted(word)}, "/");
        EXPECT_EQ(shell.Exit, 0) << shell.Err;
        EXPECT_EQ(shell.Out, word);
    }
}
#endif

TEST(Suite, PlaceholdersTakeQuotedValues) {
    // The values stand in the order instance, solution, seed, name, time, which is not the order
    // of the placeholders in the command below.
    const TJobValues values{"/s u/i'1.vrp", "/s u/x.sol", "3", "lkh", "60"};
    // The values arrive already quoted, so a command must not put quotes of its own around a
    // placeholder. A quote within a path closes the quoted part, stands escaped and opens it
    // again: i'1 becomes i'\''1. Plain values such as 3 and lkh stay bare.
    EXPECT_EQ(
        ExpandedCommand("solve {instance} -o {solution} -s {seed} -t {time} # {name}", values),
        "solve '/s u/i'\\''1.vrp' -o '/s u/x.sol' -s 3 -t 60 # lkh");
    // What is no placeholder stays as it is.
    EXPECT_EQ(ExpandedCommand("awk '{print $1}' {} {x {seed", values),
              "awk '{print $1}' {} {x {seed");
}

// SolverProblem answers with an empty text for a solver that can be used. The name becomes part of
// each solution's file name, which is why its characters are limited; ".." passes that check and
// needs a refusal of its own. A command must fit on one line because jobs.txt holds one job per
// line. A misspelt placeholder is reported here, since ExpandedCommand would leave it in the
// command as it stands.
TEST(Suite, SolversThatCannotBeUsed) {
    const struct {
        TSolverCommand Solver;
        const char* Problem;
    } cases[] = {
        {{"lkh_3.0", "lkh {instance}"}, ""},
        {{"my solver", "x"},
         "the solver's name 'my solver' is not one of letters, digits, '_' and "
         "'.' alone"},
        {{"a/b", "x"}, "the solver's name 'a/b' is not one of letters, digits, '_' and '.' alone"},
        {{"..", "x"}, "the solver's name '..' names a folder"},
        {{"", "x"}, "the solver's name '' is not one of letters, digits, '_' and '.' alone"},
        {{"a", " "}, "the solver a has no command"},
        {{"a", "x\ny"}, "the command of a takes more than one line"},
        {{"a", "x {instanse}"},
         "the command of a has {instanse}, which is none of {instance}, "
         "{solution}, {seed}, {name} and {time}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SolverProblem(c.Solver), c.Problem) << c.Solver.Name;
}

TEST(Suite, CapacitiesFile) {
    // The text mixes CR LF with LF and has an empty line, which makes no row. H1 is a preset and
    // comes back as its A and B, 20 and 10.
    const std::vector<TSidesCapacity> rows =
        ReadCapacitiesCsv("instance,capacity\r\nH1,100\nA7-B3,45\n\nA7-B3,60\n", "c.csv");
    // Stops the test here on a wrong count, since the lines below index into rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].A, 20);
    EXPECT_EQ(rows[0].B, 10);
    EXPECT_EQ(rows[0].Capacity, 100);
    EXPECT_EQ(rows[1].A, 7);
    EXPECT_EQ(rows[1].B, 3);
    EXPECT_EQ(rows[2].Capacity, 60);
    const struct {
        const char* Text;
        const char* Message;
    } wrong[] = {
        {"", "c.csv, line 0: an empty file, without the header 'instance,capacity'"},
        {"name,q\n", "c.csv, line 1: the header is not 'instance,capacity'"},
        {"instance,capacity\nH1\n", "c.csv, line 2: not two fields"},
        {"instance,capacity\nH9,1\n",
         "c.csv, line 2: the instance 'H9' is neither A<A>-B<B> nor a preset"},
        {"instance,capacity\nA7-B,1\n",
         "c.csv, line 2: the instance 'A7-B' is neither A<A>-B<B> nor a preset"},
        {"instance,capacity\nA7-B3,0\n",
         "c.csv, line 2: the capacity '0' is not a positive integer"},
    };
    for (const auto& c : wrong)
        EXPECT_EQ(geninst::testing::FailureText([&] { ReadCapacitiesCsv(c.Text, "c.csv"); }),
                  c.Message);
}

namespace {

// A suite in the test host's folder: H1's A and B with two capacities, one
// below the largest demand.
class SuiteFolder : public ::testing::Test {
protected:
    // Builds a request without solvers, so no jobs arise unless a test adds them. Version and
    // CliPath are fixed texts because the tests compare manifest rows and job lines literally.
    TSuiteRequest Request(const std::vector<int32_t>& capacities) const {
        TSuiteRequest request;
        request.Folder = Host.PathOf("suite");
        std::vector<TSidesCapacity> instances;
        for (const int32_t capacity : capacities)
            instances.push_back({20, 10, capacity});
        request.Points = SuiteGrid(instances, {}, {}, {});
        request.Rounding = "nint";
        request.Version = "9.9.9";
        request.CliPath = "/opt/geninst/geninst-cli";
        return request;
    }

    std::string Read(const std::string& relative) const {
        return Host.ReadFile("suite/" + relative);
    }

    // GoogleTest makes a new fixture for each test, so each starts with a folder of its own and no
    // suite in it.
    mutable TTestHost Host;
};

} // namespace

TEST_F(SuiteFolder, WritesTheInstancesAndTheirRows) {
    // Capacity 10 cannot carry a demand of 30, so that point becomes a problem while the other is
    // still written.
    const TSuiteOutcome outcome = WriteSuite(Host, Request({100, 10}));
    EXPECT_EQ(outcome.Written, 1);
    ASSERT_EQ(outcome.Problems.size(), 1u);
    EXPECT_EQ(outcome.Problems[0],
              "A20-B10-Q10: The capacity 10 is below the largest demand 30: no solution can exist");
    EXPECT_FALSE(fs::exists(Host.PathOf("suite/instances/A20-B10-Q10.vrp")));

    // The expected digest is taken from the file as read back, so it covers the bytes on disk. In
    // the row, 20,10,200,100 are A, B, customers and capacity, the three empty fields are the L, S
    // and K not given, and 40 is 4000 / 100, the least number of vehicles.
    const std::string vrp = Read("instances/A20-B10-Q100.vrp");
    // H1's A and B are exported as the preset.
    EXPECT_EQ(vrp.rfind("NAME : Fendru-H1-n201\n", 0), 0u) << vrp.substr(0, 80);
    // The family's demands are 10, 20 and 30 by circle: 200 customers, 4000 in all.
    EXPECT_EQ(Read("manifest.csv"), std::string(ManifestHeader) +
                                        "\nA20-B10-Q100,instances/A20-B10-Q100.vrp," +
                                        Sha256Hex(vrp) + ",20,10,200,100,,,,4000,40,nint,9.9.9\n");
    const std::string json = Read("manifest.json");
    EXPECT_NE(json.find("\"sha256\": \"" + Sha256Hex(vrp) + "\""), std::string::npos) << json;
    // Without solvers there are no jobs.
    EXPECT_FALSE(fs::exists(Host.PathOf("suite/jobs.txt")));
}

// A suite's instances are those of the window's point table: one of more
// points than it holds is listed as refused, and nothing of it is written.
// The family past the window's 500 points, as export takes it, and no
// further.
TEST_F(SuiteFolder, TakesTheFamilyUpTo10000PointsAsExportDoes) {
    // Taken for its other fields alone; its empty list of points is replaced on the next line.
    TSuiteRequest request = Request({});
    // 100 x 101 = 10100 points is just over the limit, while 30 x 20 = 600 lies between the
    // window's limit and the export's. The refused point comes first, which shows that it does not
    // stop the one after it.
    request.Points = SuiteGrid({{100, 101, 100}, {30, 20, 100}}, {}, {}, {});
    const TSuiteOutcome outcome = WriteSuite(Host, request);
    EXPECT_EQ(outcome.Written, 1);
    EXPECT_EQ(outcome.Problems, std::vector<std::string>{"A100-B101-Q100: Instance hors limites : "
                                                         "A=100 B=101 (au plus 10000 points)"});
    EXPECT_FALSE(fs::exists(Host.PathOf("suite/instances/A100-B101-Q100.vrp")));
    const std::string manifest = Read("manifest.csv");
    EXPECT_EQ(manifest.find("A100-B101"), std::string::npos) << manifest;
    // 600 customers; on each circle the points j = 1..30 with j mod 4 of 2 or
    // 3 carry 30, the other 15 carry 10: 20 circles x (15 x 30 + 15 x 10) =
    // 12000, at least 120 vehicles of 100.
    EXPECT_NE(manifest.find("\nA30-B20-Q100,instances/A30-B20-Q100.vrp,"), std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find(",30,20,600,100,,,,12000,120,"), std::string::npos) << manifest;
}

TEST_F(SuiteFolder, AgainKeepsWhatTheManifestListsAndAddsNewPoints) {
    WriteSuite(Host, Request({100}));
    const std::string first = Read("instances/A20-B10-Q100.vrp");
    Host.Moment = {2007, 1, 1, 9, 0, 0}; // a file exported again would differ
    // The file for capacity 100 still matches its row's digest and is kept; only the one for 200
    // is new.
    const TSuiteOutcome again = WriteSuite(Host, Request({100, 200}));
    EXPECT_EQ(again.Kept, 1);
    EXPECT_EQ(again.Written, 1);
    // The message is evaluated only when the check fails, so Problems[0] is never read from an
    // empty list.
    EXPECT_TRUE(again.Problems.empty()) << again.Problems[0];
    EXPECT_EQ(Read("instances/A20-B10-Q100.vrp"), first);
    const std::string manifest = Read("manifest.csv");
    // The first row starts right after the header's newline: the kept row stays ahead of the added
    // one.
    EXPECT_EQ(manifest.find("A20-B10-Q100,"), manifest.find('\n') + 1) << manifest;
    EXPECT_NE(manifest.find("\nA20-B10-Q200,"), std::string::npos) << manifest;
}

TEST_F(SuiteFolder, RefusesAFileThatDiffersFromItsRowOrIsNotListed) {
    WriteSuite(Host, Request({100}));
    // Two different conflicts: the first file has a row but no longer its digest, the second has
    // no row at all. Neither may be overwritten, as the bytes could be someone's work.
    Host.WriteFile("suite/instances/A20-B10-Q100.vrp", "changed\n");
    Host.WriteFile("suite/instances/A20-B10-Q200.vrp", "someone's own\n");
    // A solution from an earlier run, which writing the suite again must leave alone.
    fs::create_directories(geninst::testing::Utf8Path(Host.PathOf("suite/solutions/A20-B10-Q100")));
    Host.WriteFile("suite/solutions/A20-B10-Q100/x-1.sol", "Route #1: 1\n");
    const TSuiteOutcome again = WriteSuite(Host, Request({100, 200}));
    EXPECT_EQ(again.Written, 0);
    EXPECT_EQ(again.Kept, 0);
    // Problems name files by their full path with the platform's separator, unlike the manifest's
    // rows, which use relative paths with '/'.
    const std::string suite = Host.PathOf("suite") + PathSeparator;
    EXPECT_EQ(
        again.Problems,
        (std::vector<std::string>{
            suite + "instances" + PathSeparator + "A20-B10-Q100.vrp differs from its digest in " +
                suite + "manifest.csv: left as it is",
            suite + "instances" + PathSeparator + "A20-B10-Q200.vrp is there but not listed in " +
                suite + "manifest.csv: left as it is (remove it to have it written)"}));
    EXPECT_EQ(Read("instances/A20-B10-Q100.vrp"), "changed\n");
    EXPECT_EQ(Read("instances/A20-B10-Q200.vrp"), "someone's own\n");
    EXPECT_EQ(Read("solutions/A20-B10-Q100/x-1.sol"), "Route #1: 1\n");
    // The manifest keeps its row, with the digest it had.
    EXPECT_EQ(ReadManifest(Read("manifest.csv"), "m", TManifestColumns::All).size(), 1u);
}

TEST_F(SuiteFolder, JobsForEachInstanceSolverAndSeed) {
    TSuiteRequest request = Request({100, 200});
    request.Solvers = {{"a", "solve {instance} {solution} {seed}"}, {"b", "other {name}"}};
    request.Seeds = {1, 2, 3};
    request.TimeSeconds = 30;
    const TSuiteOutcome outcome = WriteSuite(Host, request);
    // 2 instances x 2 solvers x 3 seeds = 12.
    EXPECT_EQ(outcome.Jobs, 12);
    const std::string jobs = Read("jobs.txt");
    const std::string folder = Host.PathOf("suite");
    const auto quoted = [](const std::string& text) { return ShellQuoted(text); };
    const std::string sep(1, PathSeparator);
    // Instance, solver and seed together make the path, so no two jobs write the same solution.
    const std::string solution =
        folder + sep + "solutions" + sep + "A20-B10-Q200" + sep + "b-3.sol";
    // The last job takes the last instance, solver and seed. {name} is filled in first, then the
    // whole command is quoted once more, so that it reaches sh -c as a single word.
    const std::string last = "/opt/geninst/geninst-cli run --name b --seed 3 --instance " +
                             quoted(folder + sep + "instances" + sep + "A20-B10-Q200.vrp") +
                             " --solution " + quoted(solution) + " --timeout 30 -- /bin/sh -c " +
                             quoted("other b") + "\n";
    // Without this, a shorter file would make the unsigned subtraction below wrap around.
    ASSERT_GE(jobs.size(), last.size());
    EXPECT_EQ(jobs.substr(jobs.size() - last.size()), last);
    EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 12);
    // The solution folders are made along with the suite, before any job runs.
    EXPECT_TRUE(fs::is_directory(Host.PathOf("suite/solutions/A20-B10-Q100")));
    // Slurm: 12 tasks, 30 s with the grace and a minute for the rest.
    const std::string submit = Read("submit-slurm.sh");
    EXPECT_NE(submit.find("total=12\n"), std::string::npos) << submit;
    // Slurm reads a bare number as minutes: 30 s and 60 s are 90 s, and with the grace the limit
    // comes to 2 whole minutes.
    EXPECT_NE(submit.find("--time=2 "), std::string::npos) << submit;
    EXPECT_NE(Read("slurm.sh").find("#SBATCH --time=2\n"), std::string::npos);
}

TEST_F(SuiteFolder, AFailureOnTheWayStillListsWhatWasWritten) {
    WriteSuite(Host, Request({100}));
    // A listed file that cannot be read: a folder in its place.
    const std::string listed = Host.PathOf("suite/instances/A20-B10-Q100.vrp");
    // The path still exists and is still listed, but reading it as a file fails with an I/O error
    // instead of a digest that differs.
    fs::remove(geninst::testing::Utf8Path(listed));
    fs::create_directory(geninst::testing::Utf8Path(listed));
    // Capacity 200 stands first in the request, so its file is written before the unreadable one
    // is reached. The error still goes out to the caller.
    EXPECT_TRUE(geninst::testing::IOFailureOf([&] { WriteSuite(Host, Request({200, 100})); }));
    const std::vector<TManifestRow> rows =
        ReadManifest(Read("manifest.csv"), "m", TManifestColumns::All);
    // The old row for 100 stays first and the new one follows. Without it, the next run would find
    // the file for 200 unlisted and refuse it.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Instance, "A20-B10-Q200");
}
