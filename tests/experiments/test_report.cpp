// report: a suite's runs read back and checked, against a suite laid out by
// the test, whose costs and statistics the test works out on its own from
// the exported instance files.
#include "experiments/csvfields.h"
#include "experiments/runreport.h"
#include "experiments/sha256.h"

#include "support/cli_run.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using geninst::testing::ReadWholeFile;
using geninst::testing::TProgramFolder;
using geninst::testing::TProgramResult;
using geninst::testing::TTempFolder;

namespace {

namespace fs = std::filesystem;

// The folders are made first, because a stream does not create them. Binary mode keeps the line
// ends as given on Windows too. The stream is a temporary that closes at the end of its statement,
// so the text is on disk before a program is started to read it.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The fields of a CSV line, quotes taken off.
std::vector<std::string> Fields(const std::string& line) {
    // Starting with one empty field makes an empty line one field, and a line that ends in a comma
    // gets its last empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one quote character, and the second is skipped.
        // This has to be tested before the plain quote, which would otherwise close the field.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The rows of a CSV file, each by its header's names.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& path) {
    std::istringstream text(ReadWholeFile(path));
    std::string line;
    std::getline(text, line);
    const std::vector<std::string> header = Fields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(text, line)) {
        const std::vector<std::string> fields = Fields(line);
        // A wrong count is reported but does not stop the reading. The loop below is bounded by
        // both sizes, so a short row simply lacks its last names, and at() on one of them then
        // throws.
        EXPECT_EQ(fields.size(), header.size()) << line;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// Prints with a fixed number of decimals. With the usual two, a value such as -0.001 would come
// out as "-0.00", so the sign is taken off to match what the report prints for it.
std::string Fixed(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// An instance as its exported file gives it: coordinates and demands of
// the nodes, the depot first.
struct TInstance {
    std::string Name;
    int A, B, Capacity;
    // Indexed by node, with the depot at 0, so that a customer's number is also its index here and
    // in Demand.
    std::vector<double> X, Y;
    std::vector<int> Demand;

    // The customers fill a grid of A by B, so A4-B2 has 8 and the node arrays hold 9 entries with
    // the depot.
    int Customers() const { return A * B; }
    double Length(int from, int to) const {
        return std::sqrt((X[from] - X[to]) * (X[from] - X[to]) +
                         (Y[from] - Y[to]) * (Y[from] - Y[to]));
    }
    // Customers numbered from 1, the depot 0.
    double Cost(const std::vector<std::vector<int>>& routes, bool rounded = true) const {
        // Each leg is rounded to the nearest integer before it is added, not the sum at the end:
        // two legs of 3.4 cost 3 + 3 = 6, while their sum of 6.8 would round to 7. With rounded
        // false the plain lengths are added.
        double cost = 0;
        for (const auto& route : routes) {
            int at = 0;
            for (int customer : route) {
                cost += rounded ? std::floor(Length(at, customer) + 0.5) : Length(at, customer);
                at = customer;
            }
            // The way back to the depot belongs to the route. An empty route costs 0, as it goes
            // from the depot to itself.
            cost += rounded ? std::floor(Length(at, 0) + 0.5) : Length(at, 0);
        }
        return cost;
    }
};

// The nodes of an exported CVRP file.
void ReadExported(const std::string& path, TInstance& instance) {
    std::istringstream text(ReadWholeFile(path));
    std::string line, section;
    while (std::getline(text, line)) {
        // DEPOT_SECTION is recognised although nothing is read from it: it ends the demands, so
        // the lines after it are not taken for more of them. Lines before the first section are
        // passed over, as section is still empty.
        if (line == "NODE_COORD_SECTION" || line == "DEMAND_SECTION" || line == "DEPOT_SECTION") {
            section = line;
            continue;
        }
        std::istringstream fields(line);
        int node;
        if (section == "NODE_COORD_SECTION") {
            double x, y;
            // The node number is read only to get past it. The nodes are stored in the order of
            // the file, so the depot has to come first there.
            fields >> node >> x >> y;
            instance.X.push_back(x);
            instance.Y.push_back(y);
        } else if (section == "DEMAND_SECTION") {
            int demand;
            fields >> node >> demand;
            instance.Demand.push_back(demand);
        }
    }
    // ASSERT_EQ can be used only in a function that returns void, so the nodes are handed back
    // through the reference. The 1 added is the depot.
    ASSERT_EQ(instance.X.size(), static_cast<std::size_t>(instance.Customers() + 1)) << path;
    ASSERT_EQ(instance.Demand.size(), instance.X.size()) << path;
}

// The routes of one run: the customers in an order drawn from the seed, cut
// where the next would go over the capacity.
std::vector<std::vector<int>> Routes(const TInstance& instance, unsigned seed) {
    std::vector<int> order;
    for (int c = 1; c <= instance.Customers(); ++c)
        order.push_back(c);
    // The generator is written out here so that a seed gives the same routes with any standard
    // library, which std::shuffle does not promise. The arithmetic is unsigned, so overflow wraps
    // and is well defined.
    unsigned state = seed * 2654435761u + 12345u;
    // Shuffles from the back, swapping each place with one at or before it. The low bits of such a
    // generator repeat quickly, so they are shifted away before the remainder is taken. There must
    // be at least one customer, since size() - 1 would wrap on an empty order.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(order[i], order[(state >> 8) % (i + 1)]);
    }
    std::vector<std::vector<int>> routes(1);
    int load = 0;
    for (int customer : order) {
        // A load equal to the capacity still fits: with 50, a load of 45 takes a demand of 5, and
        // a demand of 6 opens a new route. No demand may be above the capacity by itself, or its
        // route would be over it.
        if (load + instance.Demand[customer] > instance.Capacity) {
            routes.emplace_back();
            load = 0;
        }
        routes.back().push_back(customer);
        load += instance.Demand[customer];
    }
    return routes;
}

// Route r stands on line r of the text, both counted from 1. The tests rely on this when they
// expect a problem to be named by its line. The cost is printed as an integer, which is exact for
// costs of rounded legs.
std::string SolutionText(const std::vector<std::vector<int>>& routes, double cost) {
    std::string text;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        text += "Route #" + std::to_string(r + 1) + ":";
        for (int customer : routes[r])
            text += " " + std::to_string(customer);
        text += "\n";
    }
    char costText[64];
    std::snprintf(costText, sizeof costText, "Cost %.0f\n", cost);
    return text + costText;
}

// A suite of two instances, two solvers and three seeds, laid out as the
// suite command lays it out, every run's cost kept by the test.
struct Report : ::testing::Test {
    TProgramFolder Host;
    TTempFolder Scratch;
    // Members are initialised in the order they are declared, so Scratch has to stay above Dir.
    std::string Dir = Scratch.Path() + "suite";
    std::vector<TInstance> Instances{{"A4-B2-Q50", 4, 2, 50, {}, {}, {}},
                                     {"A5-B3-Q80", 5, 3, 80, {}, {}, {}}};
    // The names are chosen to be awkward: the underscore needs escaping in both Markdown and TeX,
    // and the dot in lkh.3 must not be taken for the start of a file extension.
    std::vector<std::string> Solvers{"hgs_v2", "lkh.3"};
    std::vector<int> Seeds{1, 2, 3};
    // The valid runs' costs and times, by instance, solver and seed.
    std::map<std::string, std::map<std::string, std::map<int, double>>> Costs, Times;

    // Each instance is exported by the program first, since the test reads its nodes back from
    // that file to build routes and costs. The manifest is gathered along the way and written
    // last, once it has a row for each instance.
    void SetUp() override {
        std::string manifest =
            "instance,file,sha256,a,b,customers,capacity,max_distance,service_time,vehicles,"
            "total_demand,vehicles_lower_bound,rounding,version\n";
        for (TInstance& instance : Instances) {
            const std::string file = "instances/" + instance.Name + ".vrp";
            const TProgramResult exported = Host.Cli(
                {"export", "--a", std::to_string(instance.A), "--b", std::to_string(instance.B),
                 "--capacity", std::to_string(instance.Capacity), "--output", Dir + "/" + file});
            ASSERT_EQ(exported.Exit, 0) << exported.Err;
            ReadExported(Dir + "/" + file, instance);
            // The digest is left empty here, as are the five fields from max_distance to
            // vehicles_lower_bound. Tests that need one of them edit the finished manifest.
            manifest += instance.Name + "," + file + ",," + std::to_string(instance.A) + "," +
                        std::to_string(instance.B) + "," + std::to_string(instance.Customers()) +
                        "," + std::to_string(instance.Capacity) + ",,,,,,nint,1.0.0\n";
            for (std::size_t s = 0; s < Solvers.size(); ++s)
                for (int seed : Seeds) {
                    // The number given to Routes is 7 times the seed plus the solver's index, so
                    // the six runs of an instance get 7, 14, 21 and 8, 15, 22. Tests that rebuild
                    // a run's routes must use the same formula.
                    const auto routes = Routes(instance, seed * 7 + static_cast<unsigned>(s));
                    const double cost = instance.Cost(routes);
                    // Multiples of a quarter second are exact in binary and fit the two decimals
                    // of the record, so the test's times and those read back are equal. The first
                    // solver has 0.25, 0.50 and 0.75, the second 1 more for each.
                    const double seconds = 0.25 * seed + static_cast<double>(s);
                    WriteRun(instance.Name, Solvers[s], seed, SolutionText(routes, cost), seconds);
                    Costs[instance.Name][Solvers[s]][seed] = cost;
                    Times[instance.Name][Solvers[s]][seed] = seconds;
                }
        }
        WriteFile(Dir + "/manifest.csv", manifest);
    }

    // For example, solver lkh.3 with seed 2 has the files lkh.3-2.sol and lkh.3-2.run in its
    // instance's folder under solutions.
    std::string RunPath(const std::string& instance, const std::string& solver, int seed,
                        const char* extension) const {
        return Dir + "/solutions/" + instance + "/" + solver + "-" + std::to_string(seed) +
               extension;
    }

    // A run is two files: the solution and a record of its time and exit status. Tests that spoil
    // a run afterwards overwrite or remove only the solution, so the record still says that the
    // run took place.
    void WriteRun(const std::string& instance, const std::string& solver, int seed,
                  const std::string& solution, double seconds) {
        WriteFile(RunPath(instance, solver, seed, ".sol"), solution);
        char record[96];
        std::snprintf(record, sizeof record, "wall_seconds=%.2f\nexit_status=0\n", seconds);
        WriteFile(RunPath(instance, solver, seed, ".run"), record);
    }

    // Takes a run out of the test's own table: it is no longer valid.
    void Forget(const std::string& instance, const std::string& solver, int seed) {
        // Only the inner entry is erased, so the solver keeps its place in both tables. The files
        // are left to the caller. At least one run must remain for each instance and solver,
        // because ExpectSummary starts from the first cost.
        Costs[instance][solver].erase(seed);
        Times[instance][solver].erase(seed);
    }

    // The command and the folder go in front of the options given.
    TProgramResult RunReport(std::vector<std::string> options = {}) const {
        options.insert(options.begin(), {"report", Dir});
        return geninst::testing::RunCommandLine(options);
    }

    // Every row of summary.csv against the test's own figures, with the gaps
    // to `references` (or, without them, to the best of either solver).
    void ExpectSummary(const std::map<std::string, double>* references = nullptr) {
        // The rows are taken in a fixed order: for each instance a row per solver, then a last row
        // per solver with its means over the instances. The index next walks through them, so a
        // row out of place fails on its names.
        const auto rows = CsvRows(Dir + "/summary.csv");
        std::size_t next = 0;
        std::map<std::string, std::vector<double>> bestGaps, meanGaps, meanTimes;
        for (const TInstance& instance : Instances) {
            const auto& costs = Costs[instance.Name];
            // With a reference file only its instances get a value. Without one, it is the lowest
            // valid cost of any solver on the instance, so the best solver there has a gap of
            // 0.00.
            std::optional<double> reference;
            if (references) {
                if (references->count(instance.Name)) reference = references->at(instance.Name);
            } else {
                for (const auto& [solver, values] : costs)
                    for (const auto& [seed, value] : values)
                        if (!reference || value < *reference) reference = value;
            }
            for (const std::string& solver : Solvers) {
                SCOPED_TRACE(instance.Name + " " + solver);
                // Stops before an index past the end when the summary has too few rows.
                ASSERT_LT(next, rows.size());
                const auto& row = rows[next++];
                std::vector<double> values;
                for (const auto& [seed, value] : costs.at(solver))
                    values.push_back(value);
                EXPECT_EQ(row.at("instance"), instance.Name);
                EXPECT_EQ(row.at("solver"), solver);
                // The runs column counts the runs that are not valid too, while valid counts those
                // still in the test's table.
                EXPECT_EQ(row.at("runs"), std::to_string(Seeds.size()));
                EXPECT_EQ(row.at("valid"), std::to_string(values.size()));
                double best = values[0], sum = 0;
                for (double value : values) {
                    best = std::min(best, value);
                    sum += value;
                }
                const double mean = sum / static_cast<double>(values.size());
                // The sample deviation, divided by one less than the number of runs. A single run
                // has none, as that would divide by 0, and its field is empty and not 0.
                double squares = 0;
                for (double value : values)
                    squares += (value - mean) * (value - mean);
                EXPECT_EQ(row.at("best"), Fixed(best, 0));
                EXPECT_EQ(row.at("mean"), Fixed(mean));
                EXPECT_EQ(row.at("stdev"),
                          values.size() > 1
                              ? Fixed(std::sqrt(squares / static_cast<double>(values.size() - 1)))
                              : "");
                if (reference) {
                    // Gaps are in percent of the reference: a cost of 165 against 150 gives 100 *
                    // 15 / 150 = 10.00. A cost below a given reference makes the gap negative.
                    const double bestGap = 100 * (best - *reference) / *reference;
                    const double meanGap = 100 * (mean - *reference) / *reference;
                    EXPECT_EQ(row.at("reference"), Fixed(*reference, 0));
                    EXPECT_EQ(row.at("best_gap"), Fixed(bestGap));
                    EXPECT_EQ(row.at("mean_gap"), Fixed(meanGap));
                    bestGaps[solver].push_back(bestGap);
                    meanGaps[solver].push_back(meanGap);
                } else {
                    // Without a reference both gaps are empty, and the instance adds nothing to
                    // the solver's mean gaps. Its time still counts below.
                    EXPECT_EQ(row.at("best_gap"), "");
                    EXPECT_EQ(row.at("mean_gap"), "");
                }
                double seconds = 0;
                // Forget takes a run out of both tables, so the mean time too is over valid runs
                // only.
                for (const auto& [seed, time] : Times[instance.Name].at(solver))
                    seconds += time;
                seconds /= static_cast<double>(Times[instance.Name].at(solver).size());
                EXPECT_EQ(row.at("mean_seconds"), Fixed(seconds));
                meanTimes[solver].push_back(seconds);
            }
        }
        // The means are taken over the unrounded values of the instances and rounded once at the
        // end, as a mean of the printed figures could differ in its last digit. With no values the
        // field is empty.
        const auto meanOf = [](const std::vector<double>& values) {
            double sum = 0;
            for (double value : values)
                sum += value;
            return values.empty() ? std::string() : Fixed(sum / static_cast<double>(values.size()));
        };
        for (const std::string& solver : Solvers) {
            SCOPED_TRACE("mean of " + solver);
            ASSERT_LT(next, rows.size());
            const auto& row = rows[next++];
            // An empty instance name marks the rows of means.
            EXPECT_EQ(row.at("instance"), "");
            EXPECT_EQ(row.at("solver"), solver);
            EXPECT_EQ(row.at("best_gap"), meanOf(bestGaps[solver]));
            EXPECT_EQ(row.at("mean_gap"), meanOf(meanGaps[solver]));
            EXPECT_EQ(row.at("mean_seconds"), meanOf(meanTimes[solver]));
        }
        // Catches rows that the summary has beyond the expected ones.
        EXPECT_EQ(next, rows.size());
    }
};

TEST_F(Report, EveryRunValidGivesTheSummaryOfTheTestsOwnFigures) {
    const TProgramResult result = RunReport();
    EXPECT_EQ(result.Exit, 0) << result.Err;
    // A run without problems writes nothing to standard error, which here is not a terminal.
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(geninst::testing::LastLines(result.Out, 1),
              std::vector<std::string>{"12 runs, 12 valid: see results.csv"});
    ExpectSummary();
    // The table printed is summary.md, then the line.
    EXPECT_EQ(result.Out,
              ReadWholeFile(Dir + "/summary.md") + "\n12 runs, 12 valid: see results.csv\n");

    const auto runs = CsvRows(Dir + "/results.csv");
    ASSERT_EQ(runs.size(), 12u);
    for (const auto& run : runs) {
        SCOPED_TRACE(run.at("file"));
        const int seed = std::stoi(run.at("seed"));
        EXPECT_EQ(run.at("valid"), "1");
        // The file is given relative to the suite's folder, with forward slashes.
        EXPECT_EQ(run.at("file"), "solutions/" + run.at("instance") + "/" + run.at("solver") + "-" +
                                      run.at("seed") + ".sol");
        EXPECT_EQ(run.at("cost"), Fixed(Costs[run.at("instance")][run.at("solver")][seed], 0));
        // The solutions state the cost with rounded legs, and the manifest says nint, so the
        // stated and the computed cost are the same text.
        EXPECT_EQ(run.at("stated_cost"), run.at("cost"));
        EXPECT_EQ(run.at("cost_matches"), "1");
        EXPECT_EQ(run.at("exit_status"), "0");
        EXPECT_EQ(run.at("timed_out"), "0");
        EXPECT_EQ(run.at("problem"), "");
    }
}

// Four runs are spoiled, each in its own way, and two of them count together as not valid: 8 + 1 +
// 1 + 2 = 12. ExpectSummary then shows that none of the four entered a figure, while the runs
// column still says 3.
TEST_F(Report, MissingWrongInstanceAndOverCapacityRunsAreCountedNamedAndNeverAveraged) {
    // A run that left its record and no solution.
    fs::remove(RunPath("A4-B2-Q50", "hgs_v2", 2, ".sol"));
    Forget("A4-B2-Q50", "hgs_v2", 2);
    // The solution of the larger instance in the smaller one's folder.
    const TInstance& larger = Instances[1];
    // The number 99 is not among those that SetUp uses, so these routes are drawn for this test.
    const auto routes = Routes(larger, 99);
    WriteFile(RunPath("A4-B2-Q50", "lkh.3", 3, ".sol"), SolutionText(routes, larger.Cost(routes)));
    // The first customer beyond the smaller instance's 8, and its line.
    std::string unknown;
    // The check goes through the solution from the top, so the problem named is the first customer
    // above 8 in the order of the routes. The larger instance has 15 customers, so there is one.
    for (std::size_t r = 0; r < routes.size() && unknown.empty(); ++r)
        for (int customer : routes[r])
            if (customer > 8 && unknown.empty())
                unknown = "line " + std::to_string(r + 1) + ": customer '" +
                          std::to_string(customer) + "' is not in 1..8";
    // The sum of all demands is what the single route below carries, and the expected message
    // states it.
    int load = 0;
    for (int c = 1; c <= larger.Customers(); ++c)
        load += larger.Demand[c];
    Forget("A4-B2-Q50", "lkh.3", 3);
    // Every customer in one route.
    std::vector<std::vector<int>> one(1);
    for (int c = 1; c <= larger.Customers(); ++c)
        one[0].push_back(c);
    WriteFile(RunPath("A5-B3-Q80", "hgs_v2", 1, ".sol"), SolutionText(one, larger.Cost(one)));
    Forget("A5-B3-Q80", "hgs_v2", 1);
    // A solution that does not read.
    WriteFile(RunPath("A5-B3-Q80", "lkh.3", 2, ".sol"), "Route #1: 1 two 3\n");
    Forget("A5-B3-Q80", "lkh.3", 2);

    const TProgramResult result = RunReport();
    // Runs that are not valid give status 1, but the tables are still written, as the checks below
    // read them.
    EXPECT_EQ(result.Exit, 1) << result.Err;
    EXPECT_EQ(geninst::testing::LastLines(result.Out, 1),
              std::vector<std::string>{
                  "12 runs, 8 valid, 1 missing, 1 unreadable, 2 not valid: see results.csv"});
    ExpectSummary();

    std::map<std::string, std::string> problems;
    for (const auto& run : CsvRows(Dir + "/results.csv"))
        if (run.at("valid") != "1") problems[run.at("file")] = run.at("problem");
    EXPECT_EQ(problems,
              (std::map<std::string, std::string>{
                  {"solutions/A4-B2-Q50/hgs_v2-2.sol", "no solution file"},
                  {"solutions/A4-B2-Q50/lkh.3-3.sol", unknown},
                  {"solutions/A5-B3-Q80/hgs_v2-1.sol",
                   "line 1: route 1 carries " + std::to_string(load) + ", over the capacity 80"},
                  {"solutions/A5-B3-Q80/lkh.3-2.sol", "line 1: 'two' is not a customer number"},
              }));
}

TEST_F(Report, WhatAReportEndedOnTheWayLeftIsRemoved) {
    // A new file of a killed run beside each table, an hour old.
    std::vector<std::string> left;
    for (const char* name : {"results.csv", "summary.csv", "summary.md", "summary.tex"}) {
        // The leftovers have the name of their table, a middle part and the ending .new.
        left.push_back(Dir + "/" + name + ".0badcafe.new");
        WriteFile(left.back(), "half");
        // The time is set after the writing, which would otherwise renew it.
        fs::last_write_time(left.back(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ASSERT_EQ(RunReport().Exit, 0);
    for (const std::string& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
}

TEST_F(Report, GapsAreToTheReferenceCostsWhereTheFileGivesThem) {
    // Only the first instance has a reference: the second has no gaps.
    const std::map<std::string, double> references{{"A4-B2-Q50", 150}};
    WriteFile(Scratch.Path() + "best.csv", "instance,cost\nA4-B2-Q50,150\n");
    const TProgramResult result = RunReport({"--reference", Scratch.Path() + "best.csv"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    ExpectSummary(&references);
}

TEST_F(Report, TheLowestBestAndMeanOfEachInstanceAreBoldAndNamesEscaped) {
    ASSERT_EQ(RunReport().Exit, 0);
    const auto rows = CsvRows(Dir + "/summary.csv");
    const std::string markdown = ReadWholeFile(Dir + "/summary.md");
    const std::string tex = ReadWholeFile(Dir + "/summary.tex");
    for (const TInstance& instance : Instances) {
        // The lowest best and mean of the instance, as the test finds them.
        std::string lowestBest, lowestMean;
        double best = INFINITY, mean = INFINITY;
        for (const auto& row : rows)
            if (row.at("instance") == instance.Name) {
                // The text is kept along with its number, because the bold mark is compared by the
                // printed text. The infinite start makes the first row count as the lowest so far.
                if (std::stod(row.at("best")) < best) best = std::stod(lowestBest = row.at("best"));
                if (std::stod(row.at("mean")) < mean) mean = std::stod(lowestMean = row.at("mean"));
            }
        for (const auto& row : rows) {
            if (row.at("instance") != instance.Name) continue;
            SCOPED_TRACE(instance.Name + " " + row.at("solver"));
            // Two solvers with the same printed figure are both expected in bold, since equal
            // texts are equally the lowest.
            const bool boldBest = row.at("best") == lowestBest;
            const bool boldMean = row.at("mean") == lowestMean;
            const std::string texSolver = row.at("solver") == "hgs_v2" ? "hgs\\_v2" : "lkh.3";
            // The two 3s are the runs and the valid ones. The text stops after the mean, so the
            // columns that follow are not checked here.
            const std::string texLine =
                instance.Name + " & " + texSolver + " & 3 & 3 & " +
                (boldBest ? "\\textbf{" + row.at("best") + "}" : row.at("best")) + " & " +
                (boldMean ? "\\textbf{" + row.at("mean") + "}" : row.at("mean")) + " & ";
            // The line break in front ties the text to the start of a line, so the name cannot
            // match in the middle of one.
            EXPECT_NE(tex.find("\n" + texLine), std::string::npos) << texLine << "\n" << tex;
            const std::string mdSolver = row.at("solver") == "hgs_v2" ? "hgs\\_v2" : "lkh.3";
            const std::string mdBest = boldBest ? "**" + row.at("best") + "**" : row.at("best");
            const std::string mdMean = boldMean ? "**" + row.at("mean") + "**" : row.at("mean");
            std::istringstream lines(markdown);
            bool found = false;
            // A table line begins with a bar, so cell 0 is empty and the columns count from 1:
            // instance, solver, runs, valid, best, mean.
            for (std::string line; std::getline(lines, line);) {
                std::vector<std::string> cells;
                std::istringstream split(line);
                for (std::string cell; std::getline(split, cell, '|');) {
                    // Takes the padding off both ends. A cell of blanks only becomes empty: the
                    // first erase then runs to the end, and in the second npos + 1 wraps to 0.
                    cell.erase(0, cell.find_first_not_of(' '));
                    cell.erase(cell.find_last_not_of(' ') + 1);
                    cells.push_back(cell);
                }
                // The size is tested first, since lines that are not table rows have too few cells
                // for the indexes used here.
                if (cells.size() > 6 && cells[1] == instance.Name && cells[2] == mdSolver) {
                    found = true;
                    EXPECT_EQ(cells[5], mdBest);
                    EXPECT_EQ(cells[6], mdMean);
                }
            }
            EXPECT_TRUE(found) << markdown;
        }
    }
    // Every solver has its rows in bold somewhere, or the marks would be
    // left out everywhere without a failure.
    EXPECT_NE(markdown.find("**"), std::string::npos);
    EXPECT_NE(tex.find("\\textbf{"), std::string::npos);
}

TEST_F(Report, UnroundedCostsTakeTheDecimalsAndAMismatchedCostLineIsFlaggedOnly) {
    // A solver that prints a wrong cost: its solution stays valid.
    const TInstance& small = Instances[0];
    // Seed 1 and solver index 0 in SetUp's formula give 7, so these are the routes that hgs_v2
    // already has for that seed. Only the stated cost changes.
    const auto routes = Routes(small, 1 * 7);
    WriteFile(RunPath(small.Name, "hgs_v2", 1, ".sol"), SolutionText(routes, 1));
    const TProgramResult result = RunReport({"--rounding", "none", "--decimals", "3"});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    for (const auto& run : CsvRows(Dir + "/results.csv")) {
        if (run.at("file") != "solutions/A4-B2-Q50/hgs_v2-1.sol") continue;
        EXPECT_EQ(run.at("valid"), "1");
        EXPECT_EQ(run.at("stated_cost"), "1");
        EXPECT_EQ(run.at("cost_matches"), "0");
        // Compared without a tolerance: results.csv must hold enough digits to read back as the
        // same double, and the legs must be added in the same order as in Cost.
        EXPECT_EQ(std::stod(run.at("cost")), small.Cost(routes, false));
    }
    for (const auto& row : CsvRows(Dir + "/summary.csv")) {
        if (row.at("instance") != small.Name) continue;
        SCOPED_TRACE(row.at("solver"));
        // The solver's index is needed to rebuild the same routes as SetUp drew.
        const std::size_t s = row.at("solver") == "hgs_v2" ? 0 : 1;
        double best = INFINITY;
        for (int seed : Seeds)
            best = std::min(best,
                            small.Cost(Routes(small, seed * 7 + static_cast<unsigned>(s)), false));
        // The summary rounds to the three decimals asked for, unlike the cost in results.csv,
        // which is compared in full above.
        EXPECT_EQ(row.at("best"), Fixed(best, 3));
    }
}

TEST_F(Report, RoutesAreHeldToTheManifestsLimitWithItsServiceTimes) {
    // The longest route of each run of the larger instance, with 5 for each
    // visit, as the test works it out; the limit between the runs'.
    const TInstance& larger = Instances[1];
    constexpr double Service = 5;
    std::map<std::pair<std::size_t, int>, std::vector<double>> durations;
    std::vector<double> longest;
    for (std::size_t s = 0; s < Solvers.size(); ++s)
        for (int seed : Seeds) {
            // Each route is priced by itself, as the limit holds for a single route and not for a
            // run. The service time counts once for each customer and not for the depot. A route
            // of 4 customers and length 60 lasts 60 + 5 * 4 = 80.
            for (const auto& route : Routes(larger, seed * 7 + static_cast<unsigned>(s)))
                durations[{s, seed}].push_back(larger.Cost({route}) +
                                               Service * static_cast<double>(route.size()));
            const auto& d = durations[{s, seed}];
            longest.push_back(*std::max_element(d.begin(), d.end()));
        }
    std::sort(longest.begin(), longest.end());
    // Of the six sorted values this is the fourth, and only a longer route is over the limit. So
    // at most two runs fail, and each solver, with three, keeps at least one valid run, as
    // ExpectSummary needs.
    const double limit = longest[longest.size() / 2];
    // At least one run must lie below the limit, or the limit would not fall between the runs.
    ASSERT_LT(longest.front(), limit);
    std::string manifest = ReadWholeFile(Dir + "/manifest.csv");
    // The 15 customers and the capacity of 80 are found only in the larger instance's row. The
    // empty fields after them are max_distance and service_time, and the replacement keeps the
    // number of commas, so the later columns stay in place.
    const std::string row = ",15,80,,,";
    ASSERT_NE(manifest.find(row), std::string::npos);
    manifest.replace(manifest.find(row), row.size(), ",15,80," + Fixed(limit, 0) + ",5,");
    WriteFile(Dir + "/manifest.csv", manifest);

    std::map<std::string, std::string> problems;
    for (std::size_t s = 0; s < Solvers.size(); ++s)
        for (int seed : Seeds) {
            const auto& d = durations[{s, seed}];
            // Only the first route over the limit is named, even if more of them are. Its place
            // counted from 1 is both the route and the line in the solution.
            const auto over =
                std::find_if(d.begin(), d.end(), [limit](double x) { return x > limit; });
            if (over == d.end()) continue;
            Forget(larger.Name, Solvers[s], seed);
            const auto route = std::to_string(over - d.begin() + 1);
            problems["solutions/A5-B3-Q80/" + Solvers[s] + "-" + std::to_string(seed) + ".sol"] =
                "line " + route + ": route " + route + " is " + Fixed(*over, 0) +
                " long with its service times, over the limit " + Fixed(limit, 0);
        }
    // If the highest values were equal, no route would be over the limit and the test would show
    // nothing, so that is ruled out here.
    ASSERT_FALSE(problems.empty());
    const TProgramResult result = RunReport();
    EXPECT_EQ(result.Exit, 1) << result.Err;
    ExpectSummary();
    std::map<std::string, std::string> found;
    for (const auto& run : CsvRows(Dir + "/results.csv"))
        if (run.at("valid") != "1") found[run.at("file")] = run.at("problem");
    EXPECT_EQ(found, problems);
}

TEST_F(Report, OneRunHasNoDeviation) {
    for (const TInstance& instance : Instances)
        for (const std::string& solver : Solvers)
            for (int seed : {2, 3}) {
                // The record goes as well as the solution. With the record left, the run would
                // count as missing and the status would be 1, not 0.
                fs::remove(RunPath(instance.Name, solver, seed, ".sol"));
                fs::remove(RunPath(instance.Name, solver, seed, ".run"));
            }
    ASSERT_EQ(RunReport().Exit, 0);
    for (const auto& row : CsvRows(Dir + "/summary.csv")) {
        // The rows of means have no instance and are passed over.
        if (row.at("instance").empty()) continue;
        EXPECT_EQ(row.at("valid"), "1");
        EXPECT_EQ(row.at("stdev"), "");
        // The mean of one run is its cost, only printed with two decimals where the best has none:
        // 150 becomes 150.00.
        EXPECT_EQ(row.at("mean"), Fixed(std::stod(row.at("best"))));
    }
}

// Status 3 is for a suite that cannot be read, apart from status 1 for runs that are not valid.
TEST_F(Report, AManifestThatDoesNotReadEndsWithStatus3) {
    struct TCase {
        const char* Manifest; // nullptr: none
        const char* Said;
    };
    // Each manifest has one fault, and the message must name it. A max_distance of 0 is refused,
    // while for service_time only numbers below 0 are. A name like ../X would lead out of the
    // folder that holds the solutions.
    const TCase cases[] = {
        {nullptr, "manifest.csv"},
        {"instance,file,a,b\nX,x.vrp,4,2\n", "no column capacity in the header line"},
        {"instance,file,a,b,capacity\nX,x.vrp,four,2,50\n", "a 'four' is no integer of at least 1"},
        {"instance,file,a,b,capacity,rounding\nX,x.vrp,4,2,50,ceil\n", "unknown rounding 'ceil'"},
        {"instance,file,a,b,capacity\nX,x.vrp,4,2,50\nX,y.vrp,4,2,50\n",
         "the instance X is listed twice"},
        {"instance,file,a,b,capacity\n../X,x.vrp,4,2,50\n", "is no folder name"},
        {"instance,file,a,b,capacity,max_distance\nX,x.vrp,4,2,50,0\n",
         "max_distance '0' is no number above 0"},
        {"instance,file,a,b,capacity,service_time\nX,x.vrp,4,2,50,-1\n",
         "service_time '-1' is no number of at least 0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Said);
        // Removed first, so that the case with nullptr really has no manifest and not the one from
        // SetUp or the case before.
        fs::remove(Dir + "/manifest.csv");
        if (c.Manifest) WriteFile(Dir + "/manifest.csv", c.Manifest);
        const TProgramResult result = RunReport();
        EXPECT_EQ(result.Exit, 3);
        EXPECT_NE(result.Err.find(c.Said), std::string::npos) << result.Err;
        // SetUp runs no report, so a summary here could only come from a report that went on in
        // spite of the manifest.
        EXPECT_FALSE(fs::exists(Dir + "/summary.csv"));
    }
}

// The runs are checked against the instance files themselves, once each is
// the file the manifest's digest names.
TEST_F(Report, AnInstanceFileChangedSinceTheSuiteEndsWithStatus3) {
    const std::string file = Dir + "/instances/A4-B2-Q50.vrp";
    std::string manifest = ReadWholeFile(Dir + "/manifest.csv");
    const std::string row = "A4-B2-Q50,instances/A4-B2-Q50.vrp,,";
    ASSERT_NE(manifest.find(row), std::string::npos);
    // SetUp leaves the digest empty, so the real one is filled in first. The report must then
    // pass, which shows that the later failure comes from the changed file and not from the
    // digest.
    manifest.replace(manifest.find(row), row.size(),
                     "A4-B2-Q50,instances/A4-B2-Q50.vrp," + geninst::Sha256OfFile(file) + ",");
    WriteFile(Dir + "/manifest.csv", manifest);
    TProgramResult result = RunReport();
    EXPECT_EQ(result.Exit, 0) << result.Err;

    // A capacity made larger in the file: the runs would check against it.
    std::string text = ReadWholeFile(file);
    ASSERT_NE(text.find("CAPACITY : 50"), std::string::npos);
    // The 13 is the length of "CAPACITY : 50". The new text is as long, so even the size of the
    // file stays the same and only its content tells the change.
    text.replace(text.find("CAPACITY : 50"), 13, "CAPACITY : 90");
    WriteFile(file, text);
    // The first report wrote a summary, and it has to go for the last check to tell whether the
    // second wrote one.
    fs::remove(Dir + "/summary.csv");
    result = RunReport();
    EXPECT_EQ(result.Exit, 3);
    EXPECT_NE(result.Err.find("A4-B2-Q50.vrp\nthe instance file of A4-B2-Q50 is not the one the "
                              "manifest lists (its SHA-256 differs)\n"),
              std::string::npos)
        << result.Err;
    EXPECT_FALSE(fs::exists(Dir + "/summary.csv"));
}

TEST_F(Report, SummaryTexCompilesInAMinimalDocument) {
#ifdef _WIN32
    GTEST_SKIP() << "pdflatex is not run under wine";
#else
    const char* const pdflatex = "/usr/bin/pdflatex";
    if (!fs::exists(pdflatex)) GTEST_SKIP() << "pdflatex is not installed (texlive-latex-base)";
    ASSERT_EQ(RunReport().Exit, 0);
    TTempFolder latex;
    fs::copy_file(Dir + "/summary.tex", latex.Path() + "summary.tex");
    // The table is a fragment without a preamble, so it needs a document around it, which also
    // loads booktabs.
    WriteFile(latex.Path() + "paper.tex", "\\documentclass{article}\n\\usepackage{booktabs}\n"
                                          "\\begin{document}\n\\input{summary.tex}\n"
                                          "\\end{document}\n");
    // The options make pdflatex stop with a failure at the first error, where it would otherwise
    // wait for an answer, and keep it from running commands. It runs in the scratch folder, so the
    // names are relative and the PDF is made there.
    const TProgramResult compiled = geninst::testing::RunProgram(
        {pdflatex, "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", "paper.tex"},
        latex.Path());
    EXPECT_EQ(compiled.Exit, 0) << compiled.Out << compiled.Err;
    EXPECT_TRUE(fs::exists(latex.Path() + "paper.pdf"));
#endif
}

#ifndef _WIN32
// What geninst-cli report writes to its standard error when that is a
// terminal (its standard output goes to the null device).
std::string ErrorOnATerminal(const std::string& dir) {
    // forkpty gives the child a new terminal as its standard input, output and error. The parent
    // reads the other side of it through this descriptor.
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        // With standard output sent away, only standard error still reaches the terminal, so the
        // text read is not mixed with the table.
        dup2(null, STDOUT_FILENO);
        // The list of arguments must end with a null pointer, and the cast is needed because a
        // bare nullptr or 0 has no fixed type to be passed by here.
        execl(GENINST_CLI, GENINST_CLI, "report", dir.c_str(), static_cast<char*>(nullptr));
        // Reached only if the program could not be started. _exit leaves without flushing the
        // buffers copied from the parent or running the rest of the tests a second time in the
        // child.
        _exit(127);
    }
    std::string text;
    if (child < 0) return "forkpty failed";
    char buffer[4096];
    // The output is read to its end before waitpid is called. In the other order a child that
    // fills the terminal's buffer would wait for a reader while the parent waits for the child.
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break; // EIO once the child has closed its side
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    int status = 0;
    // Collects the ended child, which would otherwise stay behind as a zombie. Its status is not
    // used.
    waitpid(child, &status, 0);
    return text;
}

TEST_F(Report, AProgressLineShowsOnATerminalForMoreThan300Files) {
    // 12 runs of two files each, and run records without solutions up to
    // 300 files, then one more.
    for (int seed = 1; seed <= 300 - 24; ++seed)
        WriteFile(RunPath("A5-B3-Q80", "extra", seed, ".run"), "exit_status=1\n");
    EXPECT_EQ(ErrorOnATerminal(Dir), "");
    // Seed 277 is the first that the loop did not use, so this adds file 301 and does not replace
    // one.
    WriteFile(RunPath("A5-B3-Q80", "extra", 277, ".run"), "exit_status=1\n");
    // Each line rewrites the one before; the last is of every file, and is
    // wiped before the table.
    const std::string shown = ErrorOnATerminal(Dir);
    // The carriage return takes the cursor back to the start of the line, so each text covers the
    // one before. At the end 64 blanks wipe the line, and another return leaves the cursor at its
    // start.
    EXPECT_TRUE(shown.starts_with("\rreading the solutions: ")) << shown;
    EXPECT_TRUE(shown.ends_with("\rreading the solutions: 301 of 301 files\r" +
                                std::string(64, ' ') + "\r"))
        << shown;
    // A line break would leave an old progress line standing above the table.
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
}
#endif

TEST(ReportTexts, SpecialCharactersAreEscaped) {
    // The tilde, the caret and the backslash need commands, as a backslash in front of them would
    // mean an accent or a line break. The {} after each keeps the command from running into the
    // next letter, and its own braces must not be escaped again.
    EXPECT_EQ(geninst::TexText("a_b&c%d$e#f{g}h~i^j\\k"),
              "a\\_b\\&c\\%d\\$e\\#f\\{g\\}h\\textasciitilde{}i\\textasciicircum{}j"
              "\\textbackslash{}k");
    EXPECT_EQ(geninst::MarkdownText("a_b|c*d"), "a\\_b\\|c\\*d");
    // A value that rounds to zero loses its sign, while -1.5 keeps it because it rounds to -2.
    EXPECT_EQ(geninst::FixedText(-0.001, 2), "0.00");
    EXPECT_EQ(geninst::FixedText(2.675, 2), "2.67"); // 2.675 is a little less in binary
    EXPECT_EQ(geninst::FixedText(-1.5, 0), "-2");
}

// The fields cover what could get lost on the way: empty ones at the start and in the middle, a
// comma with a blank after it, and quotes inside the text.
TEST(ReportTexts, CsvFieldsReadBackAsWritten) {
    const std::vector<std::string> fields{"", "plain", "a, b", "say \"x\"", "", "end"};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i == 0 ? "" : ",") + geninst::CsvField(fields[i]);
    std::vector<std::string> read;
    ASSERT_TRUE(geninst::SplitCsvLine(line, read));
    EXPECT_EQ(read, fields);
    // Refused, since the quote is never closed. In the next line text follows a closing quote
    // before the comma, which is refused as well.
    EXPECT_FALSE(geninst::SplitCsvLine("\"open", read));
    EXPECT_FALSE(geninst::SplitCsvLine("\"a\"b,c", read));
}

} // namespace
