// export, check and solution --sol through the real geninst-cli.
#include "cli/checkreport.h"

#include "support/program_folder.h"
#include "vrplib/badsolutions.h"
#include "vrplib/vrpreaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>

using geninst::testing::LastLines;
using geninst::testing::TProgramFolder;
using geninst::testing::WaitUntil;

namespace {

using Result = geninst::testing::TProgramResult;

// The plot commands wait for gnuplot by default, except on Windows, where
// gnuplot waits for the user at the end of the script.
#ifdef _WIN32
constexpr bool PlotsWaitByDefault = false;
#else
constexpr bool PlotsWaitByDefault = true;
#endif

// How a plot command's failure to start the front end ends: what it needs.
#ifdef _WIN32
const std::string FrontEndNeeded =
    "; the plot commands need Geninst's gnuplot\\bin\\wgnuplot.exe in the program folder, as "
    "the zip has it: use the folder unpacked from the zip, or give --folder one that has it\n";
#else
// The failure message is matched by its end, so this text runs through to its final line break.
// The semicolon at its start continues the sentence that names the front end.
const std::string FrontEndNeeded =
    "; the plot commands need it as gnuplot/bin/wgnuplot in the program folder: use the "
    "program folder that the build lays out, or give --folder one that has it\n";
#endif

// `text` as a JSON string: in quotes, with quotes and backslashes escaped
// (the texts of the bad solutions are ASCII).
std::string JsonString(const std::string& text) {
    // The opening quote is placed first and the closing one on return, so the result can be
    // searched for in the output as a complete JSON value: a"b becomes "a\"b".
    std::string json = "\"";
    for (char c : text) {
        // Line breaks and other control characters pass through unescaped, so the function suits
        // one-line texts.
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + "\"";
}

// The fixture of the tests below. GoogleTest constructs it anew for each test, so each has a Host
// of its own. The check helpers write the solution to given.sol before they start the program, and
// a second call in the same test replaces the first one's solution.
struct SolverCommands : ::testing::Test {
    TProgramFolder Host;
    Result Cli(const std::vector<std::string>& arguments) { return Host.Cli(arguments); }
    // `text` with %f standing for the program folder.
    std::string InFolder(std::string text) const {
        // The search starts again from the beginning after each replacement, so the loop ends only
        // because the folder's own path holds no %f. The texts write %fmissing.sol without a
        // separator, which means the path put in has to end with one.
        for (std::size_t f; (f = text.find("%f")) != std::string::npos;)
            text.replace(f, 2, Host.ProgramFolder());
        return text;
    }
    // The same as geninst-cli shows it: "/" is the system's separator.
    std::string ShownInFolder(std::string text) const {
        // The separators are changed before the folder is put in, so the folder's path stays
        // exactly as Host gives it.
        std::replace(text.begin(), text.end(), '/', geninst::PathSeparator);
        return InFolder(text);
    }
    // The table of check for `text` on the instance A = 4, B = 1 and the
    // capacity 40, with the options `more`.
    Result CheckTable(const std::string& text, const std::vector<std::string>& more = {}) {
        // The capacity 40 is just what customers 1 and 2, or 3 and 4, carry together, so those
        // pairs pass and one more customer is an overload. No rounding is passed here, and the
        // command then takes nint.
        Host.WriteFile("given.sol", text);
        std::vector<std::string> arguments{
            "check", "--a", "4", "--b", "1", "--sol", Host.PathOf("given.sol"), "--capacity", "40"};
        // An option given twice is wrong usage, so the added options must not repeat one that is
        // already in the list, such as --capacity.
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Cli(arguments);
    }
    // The JSON of check for `text` on the instance A = 4, B = 1.
    Result Check(const std::string& text, int capacity, const std::string& rounding = "nint",
                 int vehicles = 0) {
        // Unlike CheckTable this passes the rounding every time and asks for JSON, so its callers
        // search for keys and messages and not for table columns.
        Host.WriteFile("given.sol", text);
        std::vector<std::string> arguments{"check",
                                           "--a",
                                           "4",
                                           "--b",
                                           "1",
                                           "--sol",
                                           Host.PathOf("given.sol"),
                                           "--capacity",
                                           std::to_string(capacity),
                                           "--rounding",
                                           rounding,
                                           "--json"};
        // 0 means that no fleet is given. It is not passed on, since --vehicles 0 is wrong usage
        // and would end with exit status 2.
        if (vehicles > 0)
            arguments.insert(arguments.end(), {"--vehicles", std::to_string(vehicles)});
        return Cli(arguments);
    }
};

} // namespace

// Exports each preset and two free instances, then reads every file back. The dimension counts the
// depot too: 20 x 10 customers make 201 nodes, and 7 x 3 make 22. The file's name carries the
// preset's number, or 0 when none is given, and a preset may be written in lower case.
TEST_F(SolverCommands, ExportsEveryPresetAndAnyInstance) {
    const struct {
        std::vector<std::string> Instance;
        const char* File;
        int Dimension;
    } cases[] = {
        {{"H1"}, "Fendru_H_1_Instance_20_10.vrp", 201},
        {{"h2"}, "Fendru_H_2_Instance_40_6.vrp", 241},
        {{"H3"}, "Fendru_H_3_Instance_28_10.vrp", 281},
        {{"H4"}, "Fendru_H_4_Instance_40_8.vrp", 321},
        {{"H5"}, "Fendru_H_5_Instance_36_10.vrp", 361},
        {{"--a", "7", "--b", "3"}, "Fendru_H_0_Instance_7_3.vrp", 22},
        {{"--a", "20", "--b", "11", "--preset", "7"}, "Fendru_H_7_Instance_20_11.vrp", 221},
    };
    for (const auto& c : cases) {
        // The instance is spliced in right after the command, either as a preset's name or as its
        // own options, so one loop serves both forms.
        std::vector<std::string> arguments{"export"};
        arguments.insert(arguments.end(), c.Instance.begin(), c.Instance.end());
        arguments.insert(arguments.end(), {"--capacity", "100"});
        const Result r = Cli(arguments);
        ASSERT_EQ(r.Exit, 0) << c.File << r.Err;
        // The whole of standard output is the path and a line end, with nothing else around it
        // that a script would have to strip.
        EXPECT_EQ(r.Out, Host.PathOf(std::string("Data/") + c.File) + "\n");
        const std::string text = Host.ReadFile(std::string("Data/") + c.File);
        std::string error;
        // Two readers of the tests' own take the same text, and both have to find the same
        // dimension. The error each one fills in is shown when it returns nothing.
        const auto lenient = geninst::testing::ReadLenient(text, error);
        ASSERT_TRUE(lenient) << c.File << ": " << error;
        EXPECT_EQ(lenient->Dimension, c.Dimension);
        EXPECT_EQ(lenient->Capacity, 100);
        const auto strict = geninst::testing::ReadStrict(text, error);
        ASSERT_TRUE(strict) << c.File << ": " << error;
        EXPECT_EQ(strict->Dimension, c.Dimension);
    }
}

// With --output the file goes to that path alone: the last check makes sure that nothing is
// written under the default name in Data as well.
TEST_F(SolverCommands, ExportsElsewhereWithTheVehicles) {
    const std::string output = Host.PathOf("h2.vrp");
    const Result r =
        Cli({"export", "H2", "--capacity", "200", "--vehicles", "24", "--output", output});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out, output + "\n");
    std::string error;
    const auto instance = geninst::testing::ReadLenient(Host.ReadFile("h2.vrp"), error);
    ASSERT_TRUE(instance) << error;
    // Keys holds the text after the key, so the comparison is with a string. A missing key makes
    // at() throw, which fails the test too.
    EXPECT_EQ(instance->Keys.at("VEHICLES"), "24");
    EXPECT_FALSE(Host.Exists("Data/Fendru_H_2_Instance_40_6.vrp"));
}

// The folders on the way to --output are made, as for the plot commands'
// and figure's --output, wherever the path is given from.
TEST_F(SolverCommands, ExportMakesTheFoldersOnTheWayToItsOutput) {
    // Output is what the command line gets and Written is where the file must turn up. They differ
    // for the absolute path and agree for the relative ones, because the program folder is also
    // the working folder.
    const struct {
        const char* What;
        std::string Output;  // as given, in the program folder as the working folder
        std::string Written; // below the program folder
    } cases[] = {
        {"one missing folder, absolute", Host.PathOf("vrp/h1.vrp"), "vrp/h1.vrp"},
        {"missing folders, relative", "made/on/the/way/h1.vrp", "made/on/the/way/h1.vrp"},
        {"a missing folder after one there", "Data/vrp/h1.vrp", "Data/vrp/h1.vrp"},
    };
    for (const auto& c : cases) {
        // The program is started directly and not through Cli, because the relative outputs need a
        // known working folder, which is the last argument here.
        const Result r =
            geninst::testing::RunProgram({GENINST_CLI, "--folder", Host.ProgramFolder(), "export",
                                          "H1", "--capacity", "100", "--output", c.Output},
                                         Host.ProgramFolder());
        EXPECT_EQ(r.Exit, 0) << c.What << ": " << r.Err;
        EXPECT_EQ(r.Out, Host.PathOf(c.Written) + "\n") << c.What;
        // The beginning of the file is looked at too, so that a run which made the folders but
        // left no instance in the file would fail.
        EXPECT_TRUE(Host.ReadFile(c.Written).starts_with("NAME : ")) << c.What;
    }
}

// Paths given relative to the working folder are printed absolute.
TEST_F(SolverCommands, PrintedPathsAreAbsolute) {
    // The arguments are taken by value, so putting the program and its folder in front of them
    // leaves the caller's list alone.
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {GENINST_CLI, "--folder", Host.ProgramFolder()});
        return geninst::testing::RunProgram(arguments, Host.ProgramFolder());
    };
    Result r = run({"export", "H2", "--capacity", "200", "--output", "h2.vrp"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out, Host.PathOf("h2.vrp") + "\n");
    // A file that is missing is named by its absolute path as well, although it was given as a
    // bare name. Check ends with 3 here, the status for input it could not read, and not with 1,
    // its verdict on a solution that is not valid.
    r = run({"check", "H1", "--sol", "missing.sol", "--capacity", "100"});
    EXPECT_EQ(r.Exit, 3);
    EXPECT_EQ(r.Err, "geninst-cli: " + Host.PathOf("missing.sol") +
                         ": the file does not exist\nFichier introuvable.\n");
}

// Each refusal ends with its failure text on the last line of standard error and leaves standard
// output empty. The exit status is 1 for export and 3 for check, which could not get as far as a
// verdict.
TEST_F(SolverCommands, RefusalsSayWhereBeforeTheFailureText) {
    // The numbers lie just past each rule. 120 x 90 is 10800 points although both sides are within
    // 10000, while 10001 x 0 has no points but one side too long. Customer 201 of H2 is the first
    // on the sixth circle, 6 x 30 = 180 from the depot, so its route is 360 long and a limit of
    // 359 cannot be met.
    const struct {
        std::vector<std::string> Arguments;
        std::string Where; // the line before the failure text, as ShownInFolder; "" none
        std::string Failure;
        int Exit = 1;
    } cases[] = {
        {{"export", "H1", "--capacity", "29"},
         "",
         "The capacity 29 is below the largest demand 30: no solution can exist."},
        {{"export", "--a", "0", "--b", "10", "--capacity", "100"},
         "",
         "An instance without customers: A=0 B=10."},
        {{"export", "--a", "120", "--b", "90", "--capacity", "100"},
         "geninst-cli: an instance has at most 10000 points: A and B from 0 to 10000, A x B at "
         "most 10000",
         "Instance hors limites : A=120 B=90 (au plus 10000 points)"},
        {{"check", "--a", "10001", "--b", "0", "--sol", "%fmissing.sol", "--capacity", "100"},
         "geninst-cli: an instance has at most 10000 points: A and B from 0 to 10000, A x B at "
         "most 10000",
         "Instance hors limites : A=10001 B=0 (au plus 10000 points)",
         3},
        // A folder on the way that cannot be made.
        {{"export", "H1", "--capacity", "100", "--output", "%fplain.txt/h1.vrp"},
         "geninst-cli: %fplain.txt/h1.vrp: the path goes on past the file %fplain.txt, where a "
         "folder belongs",
         "Nom de fichier incorrect."},
        {{"export", "H1", "--capacity", "100", "--output", "%fData"},
         "geninst-cli: %fData: a folder, where a file belongs",
         "Accès au fichier refusé."},
        {{"export", "H2", "--capacity", "550", "--max-distance", "359"},
         "",
         "The route-length limit 359 is below 360, the length of the route to customer 201 and "
         "back: no solution can exist."},
        {{"check", "H1", "--sol", "%fmissing.sol", "--capacity", "100"},
         "geninst-cli: %fmissing.sol: the file does not exist",
         "Fichier introuvable.",
         3},
    };
    // One case uses this name as if it were a folder, so the file has to be there before the loop
    // starts.
    Host.WriteFile("plain.txt", "");
    for (const auto& c : cases) {
        std::vector<std::string> arguments;
        for (const std::string& argument : c.Arguments)
            arguments.push_back(InFolder(argument));
        const Result r = Cli(arguments);
        const std::string what = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(r.Exit, c.Exit) << what << r.Err;
        // Without a place to name, the whole of standard error is compared, so one line too many
        // fails the case. With one, just the last two lines count, and the place is compared with
        // the system's separators.
        if (c.Where.empty())
            EXPECT_EQ(r.Err, c.Failure + "\n") << what;
        else
            EXPECT_EQ(geninst::testing::LastLines(r.Err, 2),
                      (std::vector<std::string>{ShownInFolder(c.Where), c.Failure}))
                << what;
        EXPECT_EQ(r.Out, "") << what;
    }
    // One look after the loop is enough, since every export of H1 in the table is refused and none
    // of them may leave the default file behind.
    EXPECT_FALSE(Host.Exists("Data/Fendru_H_1_Instance_20_10.vrp"));
}

// Wrong usage ends with 2 and names the argument at fault. No x.sol is written here, so the status
// 2 and not 3 also shows that the arguments are judged before the solution file is opened.
TEST_F(SolverCommands, WrongUsageExitsTwoNamingTheArgument) {
    // FirstLine is kept without the program's name, because the same text is expected again as the
    // cause in the JSON. Among the values are 2147483648, one past the largest 32-bit integer, and
    // a 1 with 400 zeros, which no double can hold.
    const struct {
        std::vector<std::string> Arguments;
        std::string FirstLine; // of standard error
    } cases[] = {
        {{"export", "H1"}, "--capacity is required"},
        {{"export", "H1", "--capacity", "0"},
         "--capacity takes an integer from 1 to 2147483647, not '0'"},
        {{"export", "H1", "--capacity", "ten"},
         "--capacity takes an integer from 1 to 2147483647, not 'ten'"},
        {{"export", "H1", "--capacity", "2147483648"},
         "--capacity takes an integer from 1 to 2147483647, not '2147483648'"},
        {{"export", "H1", "--capacity", "100", "--vehicles", "0"},
         "--vehicles takes an integer from 1 to 2147483647, not '0'"},
        {{"export", "H1", "--capacity", "100", "--capacity", "200"}, "--capacity is given twice"},
        {{"export", "H1", "--capacity", "100", "--output"}, "--output needs a value: FILE"},
        {{"export", "H6", "--capacity", "100"}, "unknown preset 'H6' (H1 to H5)"},
        {{"check", "H1", "--capacity", "100"}, "--sol is required"},
        {{"check", "H1", "--sol", "x.sol"}, "--capacity is required"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "0"},
         "--capacity takes an integer from 1 to 2147483647, not '0'"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--rounding", "halfup"},
         "--rounding takes nint, round, trunc, dimacs, exact or none, not 'halfup'"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--vehicles", "0"},
         "--vehicles takes an integer from 1 to 2147483647, not '0'"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--preset", "3"},
         "unknown option --preset"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--json", "--json"},
         "--json is given twice"},
        {{"export", "H1", "--capacity", "100", "--max-distance", "0"},
         "--max-distance takes a number above 0 with a point for decimals, such as 650 or 37.5, "
         "not '0'"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--max-distance", "6.5e2"},
         "--max-distance takes a number above 0 with a point for decimals, such as 650 or 37.5, "
         "not '6.5e2'"},
        {{"export", "H1", "--capacity", "100", "--max-distance", "1.2.3"},
         "--max-distance takes a number above 0 with a point for decimals, such as 650 or 37.5, "
         "not '1.2.3'"},
        {{"export", "H1", "--capacity", "100", "--max-distance", "."},
         "--max-distance takes a number above 0 with a point for decimals, such as 650 or 37.5, "
         "not '.'"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--service-time", "-1", "--json"},
         "--service-time takes a number from 0 up with a point for decimals, such as 650 or "
         "37.5, not '-1'"},
        {{"export", "H1", "--capacity", "100", "--service-time", "650,5"},
         "--service-time takes a number from 0 up with a point for decimals, such as 650 or "
         "37.5, not '650,5'"},
        {{"export", "H1", "--capacity", "100", "--service-time", " 5"},
         "--service-time takes a number from 0 up with a point for decimals, such as 650 or "
         "37.5, not ' 5'"},
        {{"export", "H1", "--capacity", "100", "--max-distance", "1" + std::string(400, '0')},
         "--max-distance takes a number above 0 with a point for decimals, such as 650 or 37.5, "
         "not '1" +
             std::string(400, '0') + "'"},
        {{"solution", "H1", "--sol"}, "--sol needs a value: FILE"},
        {{"solution", "H1", "--sol", "x.sol", "--capacity", "100"}, "unknown option --capacity"},
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.Arguments);
        const std::string what = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(r.Exit, 2) << what << r.Err;
        // Only the first line is compared, so whatever follows it on standard error is left open.
        EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')), "geninst-cli: " + c.FirstLine) << what;
        // With --json, check says it on standard output too.
        const bool json =
            std::find(c.Arguments.begin(), c.Arguments.end(), "--json") != c.Arguments.end();
        // The expected object comes from the program's own CheckErrorJson, so this checks that the
        // usage error reaches standard output with the right cause. The shape of the object is
        // tested on its own, through jq, further down.
        EXPECT_EQ(r.Out, json ? geninst::cli::CheckErrorJson({}, c.FirstLine, {}) : "") << what;
    }
}

// The same two routes are right under three roundings with three different cost lines. Each route
// goes 30 out, about 42.4264 across and 30 back. Under nint that is 30 + 42 + 30 = 102, and 204
// for both.
TEST_F(SolverCommands, CheckTellsAValidSolutionForPeopleAndScripts) {
    Result r = CheckTable(geninst::testing::TwoRoutes + "Cost 204\n");
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Out.find("rounding nint, cost line 204: matches\nValid solution\n"),
              std::string::npos)
        << r.Out;
    // Exact counts in thousandths and cuts the rest off: 30000 + 42426 + 30000 = 102426 for a
    // route, so 204852 for the two.
    r = Check(geninst::testing::TwoRoutes + "Cost 204852\n", 40, "exact");
    EXPECT_EQ(r.Exit, 0) << r.Out;
    // rfind from position 0 can match at the very beginning only, so this tests how the output
    // starts.
    EXPECT_EQ(r.Out.rfind("{\"valid\":true,\"rounding\":\"exact\"", 0), 0u) << r.Out;
    // Without rounding the sum is 204.8528137..., and a cost line with seven decimals of it is
    // accepted as a match.
    r = Check(geninst::testing::TwoRoutes + "Cost 204.8528137\n", 40, "none");
    EXPECT_EQ(r.Exit, 0) << r.Out;
}

// Every bad solution of the shared table goes through the program, and each problem listed for it
// has to appear in the JSON. Further problems in the output would not fail the test.
TEST_F(SolverCommands, CheckExitsOneWithEveryProblem) {
    for (const auto& c : geninst::testing::BadSolutions) {
        const Result r = Check(c.Text, c.Capacity, "nint", c.Vehicles);
        EXPECT_EQ(r.Exit, 1) << c.Name;
        EXPECT_EQ(r.Out.rfind("{\"valid\":false", 0), 0u) << c.Name;
        for (const std::string& problem : c.Problems) {
            const std::string kind = problem.substr(0, problem.find(' '));
            EXPECT_NE(r.Out.find("{\"kind\":\"" + kind + "\""), std::string::npos)
                << c.Name << ": " << r.Out;
            std::string message = problem.substr(kind.size() + 1);
            // The line number is a field of its own in the JSON, so the prefix up to the colon and
            // space goes. The example above leaves "customer '5' is not in 1..4".
            if (message.starts_with("line ")) message.erase(0, message.find(": ") + 2);
            // The closing brace is part of the search, so the message has to end there and be the
            // last field of its object. A message that merely begins the same way is not taken for
            // it.
            EXPECT_NE(r.Out.find("\"message\":" + JsonString(message) + "}"), std::string::npos)
                << c.Name << ": " << r.Out;
        }
    }
    // Customers 1 to 3 carry 70 and customer 4 alone stays below 40. Every customer is visited, so
    // the overload is the one problem and the count in the heading can be compared as well.
    const Result table = CheckTable("Route #1: 1 2 3\nRoute #2: 4\n");
    EXPECT_EQ(table.Exit, 1);
    EXPECT_NE(table.Out.find("Not valid, 1 problem:\n  line 1: route 1 carries 70, over the "
                             "capacity 40\n"),
              std::string::npos)
        << table.Out;
}

TEST_F(SolverCommands, SolutionDrawsTheRoutesFromTheDepotAndBack) {
    Host.WriteFile("given.sol", "Route #1: 2 3\nRoute #2: 200\nCost 1234\n");
    // Read before the command runs, since the command replaces this file and the kept copy is
    // compared with it afterwards.
    const std::string sample = Host.ReadFile("Solution/Solution.txt");
    const Result r = Cli({"solution", "H1", "--sol", Host.PathOf("given.sol")});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    // The one it replaced is kept, and the user is told where.
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt.previous"), sample);
    EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')),
              "geninst-cli: the Solution.txt replaced is kept as " +
                  Host.PathOf("Solution/Solution.txt.previous"));
    // The coordinates are cut to four decimals, not rounded: customer 2 lies at 30 x cos 18° =
    // 28.53169..., written as 28.5316. A zero at the end is dropped, as in -92.705. Each route
    // begins and ends at the depot, so 0 0 stands twice between two routes, and the cost line adds
    // no point.
    const std::string points = "0 0\r\n"
                               "28.5316 9.2705\r\n"
                               "24.2705 17.6335\r\n"
                               "0 0\r\n"
                               "0 0\r\n"
                               "285.3169 -92.705\r\n"
                               "0 0\r\n";
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), points);
    // Then drawn as the solution plot draws Solution.txt.
    EXPECT_EQ(Host.ReadFile("tmp/Data.dat"), points);
    EXPECT_NE(Host.ReadFile("tmp/genere.plt").find("Une solution pour A=20 B=10"),
              std::string::npos);
    // The line end is passed as part of each name, so each PathOf gives one whole line of the
    // expected output.
    EXPECT_EQ(r.Out, Host.PathOf("tmp/Solution.emf\n") + Host.PathOf("tmp/Solution.png\n") +
                         Host.PathOf("tmp/Solution.gif\n"));
    if (PlotsWaitByDefault) {
        // The command has returned only after the front end ended, so the pictures must be there
        // now and no polling is needed.
        for (const char* picture : {"tmp/Solution.emf", "tmp/Solution.png", "tmp/Solution.gif"})
            EXPECT_TRUE(Host.Exists(picture)) << "the command waited for " << picture;
    } else {
        // The stand-in draws nothing; it was started on the script.
        ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/started.txt"); }));
        // The first line holds the command the front end was started with: its quoted path with
        // forward slashes, then the script's name without a folder.
        const std::string started = Host.ReadFile("tmp/started.txt");
        EXPECT_EQ(started.substr(0, started.find('\n')),
                  "\"" + geninst::testing::WithForwardSlashes(Host.FrontEnd()) + "\" genere.plt");
    }
}

// A new Solution.txt is first written beside the old one under a name ending in .new. One left
// over from before this command started is removed, while a later one may belong to another
// command and has to stay. The time of last change decides which is which.
TEST_F(SolverCommands, SolutionFromASolRemovesWhatAKilledOneLeftBeforeItStarted) {
    namespace fs = std::filesystem;
    Host.WriteFile("given.sol", "Route #1: 1\n");
    const auto now = std::chrono::system_clock::now();
    // Two hours to either side of now keep both files well clear of the moment the command starts,
    // however coarse the file system's times are.
    const struct {
        const char* Name;
        std::chrono::system_clock::time_point Written;
        bool Stays;
    } files[] = {
        {"Solution/Solution.txt.5e1f00d2.new", now - std::chrono::hours(2), false},
        {"Solution/Solution.txt.5e1f00d3.new", now + std::chrono::hours(2), true},
    };
    for (const auto& file : files) {
        Host.WriteFile(file.Name, "a half-written Solution.txt");
        // Writing the file sets its time to the present, so the wanted time has to be set
        // afterwards. from_sys converts it, as the file clock may count from another epoch than
        // the system clock.
        fs::last_write_time(geninst::testing::Utf8Path(Host.PathOf(file.Name)),
                            std::chrono::file_clock::from_sys(file.Written));
    }
    const Result r = Cli({"solution", "H1", "--sol", Host.PathOf("given.sol")});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    for (const auto& file : files)
        EXPECT_EQ(Host.Exists(file.Name), file.Stays) << file.Name;
}

// The slow front end leaves tmp/ended when it is done. Whether that file is there at the moment
// the command returns tells whether the command waited for it.
TEST_F(SolverCommands, SolutionFromASolWaitsOrNotAsTheSolutionPlotDoes) {
    Host.WriteFile("given.sol", "Route #1: 1 2\n");
    Host.UseSlowFrontEnd();
    const std::vector<std::string> command{"solution", "H1", "--sol", Host.PathOf("given.sol")};
    std::vector<std::string> noWait = command;
    noWait.push_back("--no-wait");
    Result r = Cli(noWait);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // This has to be looked at straight after the command, and it relies on the front end taking
    // longer than the command's return.
    EXPECT_FALSE(Host.Exists("tmp/ended"));
    // The first front end is left to finish before its marker is removed. Otherwise it could write
    // the marker during the second run, which would then seem to have waited.
    ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/ended"); }));
    std::filesystem::remove(geninst::testing::Utf8Path(Host.PathOf("tmp/ended")));
    r = Cli(command);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(Host.Exists("tmp/ended"), PlotsWaitByDefault) << "whether the command waited";
    // Where the command does not wait, the front end is still running at this point. It has to end
    // before it is taken away for the next part.
    ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/ended"); }));

    // Without a front end the routes are written all the same, and the
    // command fails as the solution plot does.
    Host.RemoveFrontEnd();
    // Other contents than the command will write, so that the comparison at the end proves the
    // routes were written in the run that failed.
    Host.WriteFile("Solution/Solution.txt", "10 20\r\n");
    r = Cli(command);
    EXPECT_EQ(r.Exit, 1);
    // The note about the kept file comes before the failure, so it is the first of the last two
    // lines and the failure is the last.
    EXPECT_EQ(LastLines(r.Err, 2).front(), "geninst-cli: the Solution.txt replaced is kept as " +
                                               Host.PathOf("Solution/Solution.txt.previous"));
    EXPECT_TRUE(LastLines(r.Err, 1).front().starts_with("geninst-cli: the gnuplot front end " +
                                                        Host.FrontEnd() + " could not be started"))
        << r.Err;
    EXPECT_TRUE(r.Err.ends_with(FrontEndNeeded)) << r.Err;
    EXPECT_EQ(r.Out, "");
    // Customers 1 and 2 of H1 between two visits to the depot: the file is complete although
    // nothing could be drawn.
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), "0 0\r\n30 0\r\n28.5316 9.2705\r\n0 0\r\n");
}

// A solution that cannot be read or drawn must cost the user nothing: Solution.txt keeps its
// bytes, no other file appears beside it and no script is written for gnuplot.
TEST_F(SolverCommands, SolutionLeavesSolutionTxtAsItWasOnEveryFailure) {
    const std::string path = Host.PathOf("given.sol");
    const struct {
        const char* Text; // nullptr: no file
        std::string Where;
        std::string Failure;
    } cases[] = {
        {"Route #1: 1 2\nRoute #2: 3 x\n", path + ", line 2, at 'x'",
         "'x' is not a customer number."},
        {"Route #1: 1 2\n\nRoute #3: 201\n", path + ", line 3, at '201'",
         "customer '201' is not in 1..200."},
        {"Route #1: 1 2\nCost twelve\n", path + ", line 2, at 'twelve'", "'twelve' is not a cost."},
        {"Cost 12\n", path, "no route in the file."},
        {"Route #1 1 2\n", path + ", line 1", "a route line without ':'"},
        {nullptr, path + ": the file does not exist", "Fichier introuvable."},
    };
    const std::string old = "10 20\r\n30 40\r\n";
    for (const auto& c : cases) {
        Host.WriteFile("Solution/Solution.txt", old);
        // The previous case's file is removed first, so that the case without a text really finds
        // none. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.Text) Host.WriteFile("given.sol", c.Text);
        const Result r = Cli({"solution", "H1", "--sol", path});
        EXPECT_EQ(r.Exit, 1) << c.Where;
        EXPECT_EQ(r.Err, "geninst-cli: " + c.Where + "\n" + c.Failure + "\n");
        EXPECT_EQ(r.Out, "") << c.Where;
        EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), old) << c.Where;
        // A default directory iterator marks the end, so the distance is the number of entries in
        // the folder. Exactly one leaves no room for a kept copy or a half-written new file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(
                                    geninst::testing::Utf8Path(Host.PathOf("Solution"))),
                                {}),
                  1)
            << c.Where << ": nothing beside Solution.txt";
        EXPECT_FALSE(Host.Exists("tmp/genere.plt")) << "nothing drawn";
    }
}

namespace {

// A tour file of the instance A = 4, B = 1 as LKH-3 writes it: two vehicles,
// the second leaving from the depot's copy, node 6.
const std::string LkhTour = "NAME : Fendru-H0-A4-B1-n5.204.tour\n"
                            "COMMENT : Length = 204\n"
                            "COMMENT : Found by LKH-3 [Keld Helsgaun] Mon Dec 21 10:00:00 2026\n"
                            "TYPE : TOUR\n"
                            "DIMENSION : 6\n"
                            "TOUR_SECTION\n1\n2\n3\n6\n4\n5\n-1\nEOF\n";

} // namespace

// Files with the line ends, marks, cost lines and numberings of various tools, each with the
// verdict and exit status it gets. The routes are the same pair in most cases, so a difference in
// the result comes from how the file is written.
TEST_F(SolverCommands, SolutionFilesAsToolsWriteThemGetTheirVerdict) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string& routes = geninst::testing::TwoRoutes;
    // The unrounded cost is 204.8528137.... In six digits that is 204.853, which is accepted,
    // while 204.852 is 0.0008 off and is not. In the tour file node n is customer n - 1, so 1 2 3
    // 6 4 5 reads as customers 1 2, the depot's copy, then customers 3 4.
    const struct {
        const char* Name;
        std::string Text;
        const char* Rounding;
        int Exit;
        std::string Said; // on standard output; for exit 3, the end of standard error
    } cases[] = {
        {"byte-order mark, CR LF", bom + "Route #1: 1 2\r\nRoute #2: 3 4\r\nCost 204\r\n", "nint",
         0, "cost line 204: matches\nValid solution\n"},
        {"CR alone", "Route #1: 1 2\rRoute #2: 3 4\rCost 204\r", "nint", 0, "Valid solution\n"},
        {"CR LF", "Route #1: 1 2\r\nRoute #2: 3 4\r\nCost 204\r\n", "nint", 0, "Valid solution\n"},
        {"no final line end", routes + "Cost 204", "nint", 0, "Valid solution\n"},
        {"Cost in 6 significant digits", routes + "Cost 204.853\n", "none", 0,
         "cost line 204.853: matches\nValid solution\n"},
        {"6 digits, the last one off", routes + "Cost 204.852\n", "none", 1,
         "line 3: the cost line says 204.852, the routes cost 204.8528137423857 (none)\n"},
        {"cost: as vrplib writes it", routes + "cost: 204\n", "nint", 0, "Valid solution\n"},
        {"Cost before the routes", "Cost 204852\n" + routes, "exact", 0, "Valid solution\n"},
        {"LKH-3's tour file", LkhTour, "nint", 0, "cost line 204: matches\nValid solution\n"},
        {"numbered as VRPLIB nodes", "Route #1: 2 3\nRoute #2: 4 5\nCost 204\n", "nint", 1,
         "Hint: the numbers run from 2 to 5, as VRPLIB nodes do: customers are numbered 1 to 4, "
         "the node less one\nNot valid, 4 problems:\n"},
        {"the depot written as 1", "Route #1: 1 2 3 1\nRoute #2: 1 4 1\n", "nint", 1,
         "Hint: 1 begins or ends the routes, as the depot would"},
        {"a route line that does not parse", "Route #1: 1 2\nRoute #2 3 4\n", "nint", 3,
         ", line 2\na route line without ':'\n"},
        {"a route line after the mark and blanks", bom + "  ROUTE #1: 1 two\n", "nint", 3,
         ", line 1, at 'two'\n'two' is not a customer number.\n"},
    };
    for (const auto& c : cases) {
        const Result r = CheckTable(c.Text, {"--rounding", c.Rounding});
        EXPECT_EQ(r.Exit, c.Exit) << c.Name << r.Err;
        // Exit 3 means the file could not be read: the reason ends standard error and there is no
        // table. With 0 and 1 it is the other way round, a verdict on standard output and nothing
        // on standard error.
        if (c.Exit == 3) {
            EXPECT_TRUE(r.Err.ends_with(c.Said)) << c.Name << ": " << r.Err;
            EXPECT_EQ(r.Out, "") << c.Name;
        } else {
            EXPECT_NE(r.Out.find(c.Said), std::string::npos) << c.Name << ": " << r.Out;
            EXPECT_EQ(r.Err, "") << c.Name;
        }
    }
}

// Whatever happens, check --json writes one object that a real JSON parser accepts. For each
// outcome a jq filter picks the fields that matter, and its one line of output is compared.
TEST_F(SolverCommands, CheckSaysEveryOutcomeAsOneJsonObject) {
#ifdef _WIN32
    GTEST_SKIP() << "the JSON parser, jq, is a program of the Linux host";
#endif
    // A quote, a backslash and an e with an acute accent, in UTF-8.
    const std::string odd = "\"q\\\xC3\xA9";
    const std::string path = Host.PathOf("given.sol");
    const std::vector<std::string> small{"--a", "4", "--b", "1"};
    // Both routes are 102 long under nint with two customers each. A service time of 0.5 makes
    // them 103, over the limit 102.5, and one of 2 makes them 106. Fields that do not apply are
    // null. In the wrong usage case given.sol exists, so the status 2 comes from the arguments.
    const struct {
        const char* Name;
        std::optional<std::string> Text; // none: no file
        std::vector<std::string> Instance;
        int Exit;
        const char* Filter;
        std::string Read; // what jq prints
    } cases[] = {
        {"valid", "Route #1: 1 2\nRoute #2: 3 4\n", small, 0,
         "[.valid, (.problems | length), .total, .error]", "[true,0,204,null]"},
        {"not valid", "Route #1: 1 2\nRoute #2: 3 4 5\n", small, 1,
         "[.valid, .problems[0].kind, .problems[0].line, .problems[0].message, .hint]",
         "[false,\"unknown_customer\",2,\"customer '5' is not in 1..4\",null]"},
        {"wrong usage",
         "",
         {"H" + odd},
         2,
         "[.valid, .problems, .error.file, .error.cause]",
         "[false,[],null,\"unknown preset 'H\\\"q\\\\\xC3\xA9', and no file of that name\"]"},
        {"a line that does not read", "Route #1: 1 2\nRoute #2: 3\nRoute #3: 4 " + odd + "\n",
         small, 3, "[.valid, .error.line, .error.cause, (.error.file | endswith(\"given.sol\"))]",
         "[false,3,\"'\\\"q\\\\\xC3\xA9' is not a customer number\",true]"},
        {"no file", std::nullopt, small, 3, "[.valid, .error.line, .error.cause, .error.hint]",
         "[false,null,\"Fichier introuvable\",\"the file does not exist\"]"},
        {"over the limit",
         "Route #1: 1 2\nRoute #2: 3 4\n",
         {"--a", "4", "--b", "1", "--max-distance", "102.5", "--service-time", "0.5"},
         1,
         "[.valid, .max_distance, .service_time, [.routes[].duration], .problems[1].kind]",
         "[false,102.5,0.5,[103,103],\"over_limit\"]"},
        {"a service time alone",
         "Route #1: 1 2\nRoute #2: 3 4\n",
         {"--a", "4", "--b", "1", "--service-time", "2"},
         0,
         "[.valid, .max_distance, .service_time, [.routes[].duration]]",
         "[true,null,2,[106,106]]"},
    };
    for (const auto& c : cases) {
        // Without this the case that needs a missing file would find the solution of the case
        // before it.
        std::filesystem::remove(geninst::testing::Utf8Path(path));
        if (c.Text) Host.WriteFile("given.sol", *c.Text);
        std::vector<std::string> arguments{"check"};
        arguments.insert(arguments.end(), c.Instance.begin(), c.Instance.end());
        arguments.insert(arguments.end(), {"--sol", path, "--capacity", "40", "--json"});
        const Result r = Cli(arguments);
        EXPECT_EQ(r.Exit, c.Exit) << c.Name << r.Err;
        EXPECT_EQ(r.Out.find("\\u00c3"), std::string::npos) << c.Name << ": UTF-8 as it is";
        // jq reads the output from a file. With -s it gathers all values it finds into an array,
        // so no output at all gives the length 0 and also ends in "not one".
        Host.WriteFile("out.json", r.Out);
        // Every object of the output in one array: exactly one is expected.
        const Result jq = geninst::testing::RunProgram(
            {"/usr/bin/jq", "-c", "-s",
             "if length == 1 then .[0] | " + std::string(c.Filter) + " else \"not one\" end",
             Host.PathOf("out.json")},
            geninst::testing::RootFolder);
        EXPECT_EQ(jq.Exit, 0) << c.Name << ": " << jq.Err << r.Out;
        EXPECT_EQ(jq.Out, c.Read + "\n") << c.Name << ": " << r.Out;
    }
}

// The first export has no fleet and serves to count the demand. The fleets tried after it lie just
// below, at and just above the number that can carry it.
TEST_F(SolverCommands, ExportRefusesAFleetBelowTheTotalDemand) {
    ASSERT_EQ(Cli({"export", "H3", "--capacity", "100"}).Exit, 0);
    std::string error;
    const auto instance =
        geninst::testing::ReadLenient(Host.ReadFile("Data/Fendru_H_3_Instance_28_10.vrp"), error);
    ASSERT_TRUE(instance) << error;
    int demand = 0;
    for (const auto& node : instance->Nodes)
        demand += node.Demand;
    // The fleets below rest on this total: 5600 at 100 a vehicle takes exactly 56. The test stops
    // here if the demands of the preset change, before the other numbers mislead.
    ASSERT_EQ(demand, 5600);

    // 55 vehicles carry 5500 and are refused, while 56 carry exactly the demand and are accepted.
    // The first pair is written out in full because the list takes its element type from it.
    for (const auto& [vehicles, exit] : {std::pair{55, 1}, {56, 0}, {57, 0}}) {
        const std::string output = Host.PathOf("h3-" + std::to_string(vehicles) + ".vrp");
        const Result r = Cli({"export", "H3", "--capacity", "100", "--vehicles",
                              std::to_string(vehicles), "--output", output});
        EXPECT_EQ(r.Exit, exit) << vehicles << r.Err;
        // Each fleet has an output file of its own, so a file found here was written by this run.
        // A refused export must leave none.
        EXPECT_EQ(Host.Exists("h3-" + std::to_string(vehicles) + ".vrp"), exit == 0) << vehicles;
        if (exit == 1)
            EXPECT_EQ(r.Err, "55 vehicles of capacity 100 carry 5500, below the total demand "
                             "5600: no solution can exist.\n");
        else
            EXPECT_NE(Host.ReadFile("h3-" + std::to_string(vehicles) + ".vrp")
                          .find("VEHICLES : " + std::to_string(vehicles) + "\n"),
                      std::string::npos);
    }
}

// The third route carries exactly 40 and every customer is visited, so the number of routes is the
// one thing that can be wrong. Three routes fit a fleet of three and are one too many for two.
TEST_F(SolverCommands, CheckCountsTheRoutesAgainstTheFleet) {
    const std::string routes = "Route #1: 1\nRoute #2: 2\nRoute #3: 3 4\n";
    EXPECT_EQ(CheckTable(routes, {"--vehicles", "3"}).Exit, 0);
    const Result r = CheckTable(routes, {"--vehicles", "2"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Out.find("capacity 40, 2 vehicles, rounding nint, no cost line\nNot valid, 1 "
                         "problem:\n  3 routes for a fleet of 2\n"),
              std::string::npos)
        << r.Out;
}

TEST_F(SolverCommands, SolutionDrawsATourFileAsItsRoutes) {
    Host.WriteFile("given.tour", LkhTour);
    // Only Solution.txt is compared, and it is written before the drawing, so there is no need to
    // wait for the front end.
    const Result r =
        Cli({"solution", "--a", "4", "--b", "1", "--sol", Host.PathOf("given.tour"), "--no-wait"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    // The tour's nodes 2 and 3 are customers 1 and 2, and nodes 4 and 5 are customers 3 and 4.
    // Node 6 stands for the depot, so it ends the first route and begins the second, which puts 0
    // 0 twice in the middle.
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"),
              "0 0\r\n30 0\r\n0 30\r\n0 0\r\n0 0\r\n-30 0\r\n0 -30\r\n0 0\r\n");
}

namespace {

// Customers 1 to `customers` in routes of `length` in a row, the last one
// shorter, and the line of their cost when `instance` is given: each arc's
// distance between the file's coordinates, to the nearest integer (nint).
std::string RoutesInARow(int customers, int length,
                         const geninst::testing::TVrpInstance* instance = nullptr) {
    std::string text;
    double cost = 0;
    // The length has to be at least 1, or the loop would never move on. 220 customers in routes of
    // 5 make 44 routes, and a route's number is also its line in the text.
    for (int first = 1, route = 1; first <= customers; first += length, ++route) {
        text += "Route #" + std::to_string(route) + ":";
        int previous = 0; // the depot, node 1, at 0
        // Keeps the last route within the instance: 7 customers in routes of 5 give 1 to 5 and
        // then 6 to 7.
        const int last = std::min(first + length - 1, customers);
        for (int customer = first; customer <= last; ++customer) {
            text += " " + std::to_string(customer);
            if (instance) {
                // The depot is the first node, at index 0, so a customer's number is its index
                // without any shift.
                const auto& from = instance->Nodes[static_cast<std::size_t>(previous)];
                const auto& to = instance->Nodes[static_cast<std::size_t>(customer)];
                // Each arc is rounded before it is added, as nint asks: 42.426 counts as 42.
                // Rounding the sum instead would give another cost.
                cost += std::floor(std::hypot(from.X - to.X, from.Y - to.Y) + 0.5);
            }
            previous = customer;
        }
        if (instance) {
            // The way back to the depot. The depot is at 0 0, so the distance is that of the last
            // customer's own coordinates.
            const auto& from = instance->Nodes[static_cast<std::size_t>(previous)];
            cost += std::floor(std::hypot(from.X, from.Y) + 0.5);
        }
        text += "\n";
    }
    // The sum is made of whole numbers, so the cast loses nothing and the cost line has no
    // decimals. Without an instance there is no cost line, and check has no cost to compare.
    if (instance) text += "Cost " + std::to_string(static_cast<int64_t>(cost)) + "\n";
    return text;
}

// Customers in order of their angle, then of their distance from the depot,
// cut into routes as soon as the next one would overload the vehicle or
// take the route, back to the depot, beyond `limit` under nint: a solver of
// the test's own.
std::vector<std::vector<int>> LimitedSweep(const geninst::testing::TVrpInstance& instance,
                                           double limit) {
    const auto& nodes = instance.Nodes;
    const auto arc = [&](int from, int to) {
        return std::floor(std::hypot(nodes[from].X - nodes[to].X, nodes[from].Y - nodes[to].Y) +
                          0.5);
    };
    // atan2 gives angles from -pi to pi. The negative ones are moved up by a full turn, so that
    // the sweep begins on the positive X axis and goes round once: a point straight below the
    // depot is at 3/2 pi and not at -pi/2.
    const auto angle = [&](int c) {
        const double a = std::atan2(nodes[c].Y, nodes[c].X);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    std::vector<int> order;
    // Dimension counts the depot, so the last customer is Dimension - 1.
    for (int customer = 1; customer < instance.Dimension; ++customer)
        order.push_back(customer);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(angle(a), arc(0, a)) < std::pair(angle(b), arc(0, b));
    });
    std::vector<std::vector<int>> routes;
    int load = 0, last = 0;
    double length = 0; // so far, without the way back
    for (int customer : order) {
        const int demand = nodes[customer].Demand;
        // The test adds the arc to the customer and the way back from it, so every route that is
        // kept going can still return within the limit. A customer that opens a route is not
        // tested again: the capacity must cover the largest demand, and the limit the longest trip
        // out and back.
        if (routes.empty() || load + demand > instance.Capacity ||
            length + arc(last, customer) + arc(customer, 0) > limit) {
            routes.emplace_back();
            load = 0;
            last = 0;
            length = 0;
        }
        routes.back().push_back(customer);
        load += demand;
        // The way back is left out of the sum, because the next customer takes its place. It is
        // added afresh in each test above.
        length += arc(last, customer);
        last = customer;
    }
    return routes;
}

// Each route's "duration" in the JSON of check, in order.
std::vector<double> Durations(const std::string& json) {
    std::vector<double> durations;
    const std::string key = "\"duration\":";
    // Each search goes on one character past the last match. stod reads the number and stops at
    // the comma or brace behind it, and it throws if there is no number, as with null.
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1))
        durations.push_back(std::stod(json.substr(at + key.size())));
    return durations;
}

} // namespace

// Points outside the window are a notice and not a refusal: one line on standard error, with the
// exit status the command would have had anyway. Standard error is compared as a whole, so an
// instance within the window must give nothing there.
TEST_F(SolverCommands, PointsBeyond300AreSaidInOneLine) {
    Host.WriteFile("circle11.sol", RoutesInARow(220, 5));
    Host.WriteFile("single.sol", "Route #1: 1\n");
    const std::string circle11 = Host.PathOf("circle11.sol"), single = Host.PathOf("single.sol");
    // At radius 330 a point leaves the window where the cosine or sine of its angle is above
    // 300/330. With 20 points to the circle, 18° apart, that is the point on each half-axis and
    // its two neighbours, 4 x 3 = 12. H1 ends at radius 300, on the border, and counts none. The
    // last case is not valid because one route visits a single customer of eleven.
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Err;
    } cases[] = {
        // Circle 11 (radius 330) leaves -300..300 at twelve points.
        {{"export", "--a", "20", "--b", "11", "--capacity", "100"},
         0,
         "geninst-cli: 12 points lie outside -300..300\n"},
        {{"export", "--a", "1", "--b", "11", "--capacity", "100"},
         0,
         "geninst-cli: 1 point lies outside -300..300\n"},
        {{"export", "H1", "--capacity", "100"}, 0, ""},
        // Said before a refusal of the instance's own.
        {{"export", "--a", "20", "--b", "11", "--capacity", "20"},
         1,
         "geninst-cli: 12 points lie outside -300..300\nThe capacity 20 is below the largest "
         "demand 30: no solution can exist.\n"},
        {{"check", "--a", "20", "--b", "11", "--sol", circle11, "--capacity", "150"},
         0,
         "geninst-cli: 12 points lie outside -300..300\n"},
        {{"check", "--a", "1", "--b", "11", "--sol", single, "--capacity", "150", "--json"},
         1,
         "geninst-cli: 1 point lies outside -300..300\n"},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.Arguments);
        const Result r = Cli(c.Arguments);
        EXPECT_EQ(r.Exit, c.Exit) << what << r.Out;
        EXPECT_EQ(r.Err, c.Err) << what;
    }
}

TEST_F(SolverCommands, ChecksAnInstanceOf1200Customers) {
    // Past radius 300, each point whose X or Y goes beyond, from the angles'
    // own cosines and sines.
    int outside = 0;
    // Circles 1 to 10 reach radius 300 at most and cannot leave the window, so the count starts
    // with the eleventh.
    for (int i = 11; i <= 30; ++i)
        for (int j = 0; j < 40; ++j) {
            const double angle = 2 * std::numbers::pi * j / 40;
            // The condition counts as 0 or 1 in the sum. The small margin keeps a coordinate that
            // is 300 but for a rounding error from being counted as outside.
            outside += std::fabs(std::cos(angle)) * 30 * i > 300 + 1e-9 ||
                       std::fabs(std::sin(angle)) * 30 * i > 300 + 1e-9;
        }
    Result r = Cli({"export", "--a", "40", "--b", "30", "--capacity", "150"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Err, "geninst-cli: " + std::to_string(outside) + " points lie outside -300..300\n");
    std::string error;
    const auto instance =
        geninst::testing::ReadLenient(Host.ReadFile("Data/Fendru_H_0_Instance_40_30.vrp"), error);
    ASSERT_TRUE(instance) << error;
    ASSERT_EQ(instance->Nodes.size(), 1201u);

    // Five customers a route carry at most 110.
    Host.WriteFile("valid.sol", RoutesInARow(1200, 5, &*instance));
    // The cost line was added up by the test from the exported coordinates, so the match checked
    // below compares two separate calculations over 1200 customers.
    r = Cli({"check", "--a", "40", "--b", "30", "--sol", Host.PathOf("valid.sol"), "--capacity",
             "150"});
    EXPECT_EQ(r.Exit, 0) << r.Out;
    EXPECT_TRUE(r.Out.ends_with(": matches\nValid solution\n")) << r.Out;
    EXPECT_NE(r.Out.find("\nTotal      "), std::string::npos) << r.Out;

    // The last customer left out, and one past the instance.
    const std::string valid = RoutesInARow(1200, 5);
    Host.WriteFile("faulty.sol", valid.substr(0, valid.rfind(" 1200\n")) + " 1201\n");
    r = Cli({"check", "--a", "40", "--b", "30", "--sol", Host.PathOf("faulty.sol"), "--capacity",
             "150"});
    EXPECT_EQ(r.Exit, 1) << r.Out;
    EXPECT_NE(r.Out.find("line 240: customer '1201' is not in 1..1200"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("customer 1200 is not visited"), std::string::npos) << r.Out;
}

// The round trip of a limited instance: exported, solved by the test's own
// solver within the limit, checked valid; a sweep by the capacity alone
// has routes beyond it, which check lists.
TEST_F(SolverCommands, ALimitedInstanceSolvedWithinItsLimitChecksValid) {
    const std::string vrp = Host.PathOf("h2.vrp");
    Result r = Cli({"export", "H2", "--capacity", "550", "--max-distance", "650", "--output", vrp});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    std::string error;
    const auto instance = geninst::testing::ReadLenient(Host.ReadFile("h2.vrp"), error);
    ASSERT_TRUE(instance) << error;
    ASSERT_EQ(instance->Keys.at("DISTANCE"), "650");
    // The limit is taken from the exported file and not from the command line above, so the solver
    // works with nothing but what the file says.
    const double limit = std::stod(instance->Keys.at("DISTANCE"));

    // Solves within the given limit, writes the routes under the given name and returns the path,
    // ready to follow --sol.
    const auto solve = [&](double within, const std::string& name) {
        std::string text;
        const auto routes = LimitedSweep(*instance, within);
        for (std::size_t i = 0; i < routes.size(); ++i) {
            text += "Route #" + std::to_string(i + 1) + ":";
            for (int customer : routes[i])
                text += " " + std::to_string(customer);
            text += "\n";
        }
        Host.WriteFile(name, text);
        return Host.PathOf(name);
    };
    // The list ends with --sol, so the path of a solution has to be the next argument added to it.
    const std::vector<std::string> check{"check",          "H2",  "--capacity", "550",
                                         "--max-distance", "650", "--sol"};
    auto checked = check;
    checked.push_back(solve(limit, "limited.sol"));
    r = Cli(checked);
    EXPECT_EQ(r.Exit, 0) << r.Out;
    EXPECT_NE(r.Out.find("240 customers, capacity 550, limit 650, rounding nint, no cost line\n"
                         "Valid solution\n"),
              std::string::npos)
        << r.Out;
    checked.push_back("--json");
    r = Cli(checked);
    EXPECT_EQ(r.Exit, 0) << r.Out;
    const std::vector<double> durations = Durations(r.Out);
    ASSERT_FALSE(durations.empty()) << r.Out;
    const double longest = *std::max_element(durations.begin(), durations.end());
    EXPECT_LE(longest, 650);
    // If the longest route were far below 650, the capacity alone might have cut the routes, and
    // the test would say nothing about the limit.
    EXPECT_GT(longest, 600) << "the limit shapes the routes";

    // Without the limit the sweep makes longer routes, each one listed.
    checked = check;
    // A limit of 1e9 is never reached, so the capacity alone ends the routes here. Check still
    // gets the limit 650.
    checked.insert(checked.end(), {solve(1e9, "unlimited.sol"), "--json"});
    r = Cli(checked);
    EXPECT_EQ(r.Exit, 1) << r.Out;
    int over = 0;
    // Counts the routes beyond the limit from their durations. The count of over_limit problems
    // below has to be the same, so none is missed and none is listed twice.
    for (double duration : Durations(r.Out))
        over += duration > 650;
    EXPECT_GT(over, 0) << r.Out;
    int listed = 0;
    for (std::size_t at = r.Out.find("\"kind\":\"over_limit\""); at != std::string::npos;
         at = r.Out.find("\"kind\":\"over_limit\"", at + 1))
        ++listed;
    EXPECT_EQ(listed, over) << r.Out;
}

// With a service time or a limit the table gains a Duration column: the distance plus the service
// time of each customer on the route. Here that is 102 + 2 x 2 = 106, and 212 in all, while the
// Distance column stays as it was.
TEST_F(SolverCommands, CheckShowsTheDurationsWithALimitOrAServiceTime) {
    Result r = CheckTable(geninst::testing::TwoRoutes, {"--service-time", "2"});
    EXPECT_EQ(r.Exit, 0) << r.Out;
    EXPECT_EQ(r.Out, "Route  Line  Customers    Load      Distance      Duration  Visits\n"
                     "    1     1          2      40           102           106  1 2\n"
                     "    2     2          2      40           102           106  3 4\n"
                     "Total                4      80           204           212\n"
                     "\n"
                     "4 customers, capacity 40, service time 2, rounding nint, no cost line\n"
                     "Valid solution\n");
    // Under exact the limit and the service time are scaled like the distances, 105.9 to 105900
    // and 2 to 2000. Each route is then 102426 + 2 x 2000 = 106426 long, so both of them are over
    // the limit.
    r = CheckTable(geninst::testing::TwoRoutes,
                   {"--max-distance", "105.9", "--service-time", "2", "--rounding", "exact"});
    EXPECT_EQ(r.Exit, 1) << r.Out;
    EXPECT_NE(r.Out.find("limit 105900, service time 2000, rounding exact, no cost line\n"
                         "Not valid, 2 problems:\n"
                         "  line 1: route 1 is 106426 long with its service times, over the "
                         "limit 105900\n"),
              std::string::npos)
        << r.Out;
}
