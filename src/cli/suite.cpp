/*
 * Builds one TSuiteRequest from the command line and hands it to WriteSuite, then reports the
 * counts and problems that come back. Comma lists are split and converted by small helpers that
 * raise TUsageError, and all of them run before WriteSuite, so a refused argument stops the
 * command before the suite is written. Presets and the products of --a and --b become pairs of
 * sides, which Instances joins with capacities. SuiteGrid then takes these instances together with
 * the distance limits, service times and fleets.
 */
#include "cli/suite.h"

#include "cli/integerargument.h"
#include "cli/output.h"
#include "cli/realargument.h"
#include "cli/roundingargument.h"
#include "cli/shownpath.h"
#include "experiments/suite.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "platform/commandline.h"
#include "platform/file.h"
#include "platform/programfolder.h"

#include <charconv>
#include <cmath>

#ifndef GENINST_VERSION
#error "the build gives the project's version"
#endif

namespace geninst::cli {

namespace {

constexpr TArgument Dir{.Name = "DIR",
                        .ValueName = "",
                        .Description = "the suite's folder (made when it is not there)",
                        .Kind = TArgumentKind::Positional,
                        .Required = true};
constexpr TArgument PresetList{
    .Name = "--presets", .ValueName = "H1,H3", .Description = "the presets' instances (any case)"};
constexpr TArgument AList{
    .Name = "--a", .ValueName = "A,...", .Description = "points on each circle, with each of --b"};
constexpr TArgument BList{.Name = "--b", .ValueName = "B,...", .Description = "numbers of circles"};
// Instances looks for --capacities first and does not read this list when it finds the file, hence
// the exclusion.
constexpr TArgument CapacityList{.Name = "--capacity",
                                 .ValueName = "Q,...",
                                 .Description =
                                     "the vehicles' capacities, each with every instance",
                                 .Excludes = "--capacities"};
constexpr TArgument CapacityFile{
    .Name = "--capacities",
    .ValueName = "FILE",
    .Description = "a CSV of rows instance,capacity (instance A<A>-B<B> or a preset): the "
                   "capacities of each instance, and without --presets, --a and --b the instances"};
constexpr TArgument VehicleList{.Name = "--vehicles",
                                .ValueName = "K,...",
                                .Description =
                                    "fleet sizes (a VEHICLES line; left out without it)"};
constexpr TArgument MaxDistanceList{
    .Name = "--max-distance",
    .ValueName = "L,...",
    .Description = "route-length limits (a DISTANCE line; left out without it)"};
constexpr TArgument ServiceTimeList{
    .Name = "--service-time",
    .ValueName = "S,...",
    .Description = "the customers' service times (a SERVICE_TIME line; left out without it)"};
// Repeated rather than split at commas, so a command may hold commas of its own.
constexpr TArgument RunSolver{.Name = "--run",
                              .ValueName = "NAME=COMMAND",
                              .Description =
                                  "a solver (again for each): NAME of letters, digits, '_' and "
                                  "'.', COMMAND a shell command with {instance}, {solution}, "
                                  "{seed}, {name} and {time}, written bare",
                              .Repeatable = true};
constexpr TArgument SeedList{.Name = "--seeds",
                             .ValueName = "1-10",
                             .Description = "the seeds of each solver's runs (default 1)"};
constexpr TArgument Time{.Name = "--time",
                         .ValueName = "SECONDS",
                         .Description = "each run's time, after which the solver is ended"};

constexpr TArgument SuiteArguments[] = {
    Dir,
    PresetList,
    AList,
    BList,
    CapacityList,
    CapacityFile,
    VehicleList,
    MaxDistanceList,
    ServiceTimeList,
    RoundingArgument,
    RunSolver,
    SeedList,
    Time,
};

// The values of a list "a,b,c", none empty.
std::vector<std::string> ListItems(const std::string& text, const char* name) {
    // "1,4" gives "1" and then "4", whose end is the end of the text. For "1," the second round
    // begins at the end of the text, finds an empty item and is refused, as is an empty text. So
    // the result has at least one item.
    std::vector<std::string> items;
    for (std::size_t begin = 0;;) {
        std::size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        items.push_back(text.substr(begin, end - begin));
        if (items.back().empty())
            throw TUsageError{std::string(name) + " has an empty item: '" + text + "'"};
        if (end == text.size()) return items;
        begin = end + 1;
    }
}

// An empty result means that the argument was not given, since ListItems refuses an empty list.
// Values keep their order and repeats; one outside lowest to highest is left to IntegerOf to
// refuse.
std::vector<int32_t> IntegerList(const TGivenArguments& given, const TArgument& key, int32_t lowest,
                                 int32_t highest) {
    std::vector<int32_t> values;
    if (!given.Given(key)) return values;
    for (const std::string& item : ListItems(given.Value(key), key.Name))
        values.push_back(IntegerOf(item, key.Name, lowest, highest));
    return values;
}

// As IntegerList, with `bound` telling RealOf whether zero may pass: a distance limit has to be
// positive, a service time may be 0.
std::vector<double> RealList(const TGivenArguments& given, const TArgument& key, TRealBound bound) {
    std::vector<double> values;
    if (!given.Given(key)) return values;
    for (const std::string& item : ListItems(given.Value(key), key.Name))
        values.push_back(RealOf(item, key.Name, bound));
    return values;
}

// Seeds "1-10", "1,4,9" or both, each once, in the order given.
std::vector<int64_t> Seeds(const TGivenArguments& given) {
    // Run asks for the seeds even when there is no solver, so the default has to stand on its own.
    if (!given.Given(SeedList)) return {1};
    std::vector<int64_t> seeds;
    // A number that comes up again keeps its first place: "4,1-5" gives 4, 1, 2, 3, 5.
    for (const std::string& item : ListItems(given.Value(SeedList), SeedList.Name)) {
        // The search starts at the second character, so a leading minus stays with its number:
        // "1-10" splits into 1 and 10, while "-3" is read whole as -3 and refused as negative.
        const std::size_t dash = item.find('-', 1);
        const auto number = [&](const std::string& text) {
            int64_t value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops quietly at the first character it cannot use, so the end is
            // compared too: "5x" reads 5 but is refused. A number too large for int64_t comes back
            // as an error, and the empty half of "3-" is refused as well.
            if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
                value < 0)
                throw TUsageError{std::string("--seeds takes numbers from 0 and ranges such as "
                                              "1-10, not '") +
                                  item + "'"};
            return value;
        };
        const int64_t first = number(item.substr(0, dash));
        const int64_t last = dash == std::string::npos ? first : number(item.substr(dash + 1));
        // Both ends are at least 0 here, so the difference cannot overflow. It is one less than
        // the number of seeds: "0-99999" passes with 100000 seeds, "0-100000" is refused.
        if (last < first || last - first >= 100000)
            throw TUsageError{"--seeds has the range '" + item +
                              "', which runs backwards or past "
                              "100000 seeds"};
        for (int64_t seed = first; seed <= last; ++seed)
            if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
    }
    return seeds;
}

// The pairs (A, B) of the presets in the order given, then those of --a with --b, where b runs
// fastest: --a 1,2 --b 3,4 gives 1x3, 1x4, 2x3, 2x4. Pairs that come up twice are kept twice. An
// empty result means that neither way was used, which Instances relies on.
std::vector<std::pair<int32_t, int32_t>> Sides(const TGivenArguments& given) {
    std::vector<std::pair<int32_t, int32_t>> sides;
    if (given.Given(PresetList))
        for (const std::string& item : ListItems(given.Value(PresetList), PresetList.Name)) {
            // The preset names are matched in upper case. Only a copy is changed, so the message
            // below can show the item as it was typed.
            std::string upper = item;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            const auto preset = std::find_if(Presets.begin(), Presets.end(),
                                             [&](const TPreset& p) { return p.Name == upper; });
            if (preset == Presets.end())
                throw TUsageError{"--presets takes H1 to H5, not '" + item + "'"};
            sides.emplace_back(preset->A, preset->B);
        }
    // With one list empty the loops below would add no pair and the other argument would be
    // dropped without a word.
    if (given.Given(AList) != given.Given(BList))
        throw TUsageError{given.Given(AList) ? "--a needs --b" : "--b needs --a"};
    const std::vector<int32_t> as = IntegerList(given, AList, 1, MaxFamilyPoints);
    const std::vector<int32_t> bs = IntegerList(given, BList, 1, MaxFamilyPoints);
    for (const int32_t a : as)
        for (const int32_t b : bs)
            sides.emplace_back(a, b);
    return sides;
}

// Pairs sides with capacities in one of two ways. With --capacity, each pair of sides gets each
// capacity of the list. With --capacities, the file's rows are the instances, or are picked by the
// sides when there are some. Sides runs first, so a wrong preset is reported before the file is
// opened.
std::vector<TSidesCapacity> Instances(const TGivenArguments& given) {
    const std::vector<std::pair<int32_t, int32_t>> sides = Sides(given);
    std::vector<TSidesCapacity> instances;
    if (!given.Given(CapacityFile)) {
        if (!given.Given(CapacityList)) throw TUsageError{"--capacity or --capacities is required"};
        // The capacities are parsed inside the loop below, so without this check an empty set of
        // sides would also leave a wrong --capacity unnoticed.
        if (sides.empty()) throw TUsageError{"--presets or --a and --b is required"};
        for (const auto& [a, b] : sides)
            for (const int32_t capacity : IntegerList(given, CapacityList, 1, 2147483647))
                instances.push_back({a, b, capacity});
        return instances;
    }
    const std::string& path = given.Value(CapacityFile);
    std::vector<TSidesCapacity> rows = ReadCapacitiesCsv(WholeFileText(path), path);
    // Without sides the file alone names the instances, in the order ReadCapacitiesCsv gives them.
    if (sides.empty()) return rows;
    // The order follows the sides, and a pair takes all its rows: two rows for A5-B4 with
    // capacities 10 and 20 give two instances. Rows for sides that were not asked for are passed
    // over, but a pair without a row is an error, so no requested instance goes missing.
    for (const auto& [a, b] : sides) {
        bool found = false;
        for (const TSidesCapacity& row : rows)
            if (row.A == a && row.B == b) {
                instances.push_back(row);
                found = true;
            }
        if (!found)
            throw TUsageError{"--capacities " + path + " gives no capacity for A" +
                              std::to_string(a) + "-B" + std::to_string(b)};
    }
    return instances;
}

// The solvers in the order of their --run arguments, each checked by SolverProblem and under a
// name that no earlier one has.
std::vector<TSolverCommand> Solvers(const TGivenArguments& given) {
    std::vector<TSolverCommand> solvers;
    for (const std::string& value : given.Values(RunSolver)) {
        // The first '=' ends the name, so the command may hold more of them: "x=run --t=5" gives
        // the name x and the command "run --t=5".
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos)
            throw TUsageError{"--run takes NAME=COMMAND, not '" + value + "'"};
        TSolverCommand solver{value.substr(0, equals), value.substr(equals + 1)};
        if (const std::string problem = SolverProblem(solver); !problem.empty())
            throw TUsageError{"--run: " + problem};
        for (const TSolverCommand& before : solvers)
            if (before.Name == solver.Name)
                throw TUsageError{"--run names the solver " + solver.Name + " twice"};
        solvers.push_back(std::move(solver));
    }
    return solvers;
}

// The command keeps no state of its own; Run builds the request afresh from the given arguments.
class TSuiteCommand : public TCommand {
public:
    TArguments Arguments() const override { return SuiteArguments; }
    bool WorksInProgramFolder() const override { return false; }
    int32_t PointLimit() const override { return MaxFamilyPoints; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const std::string& folderText = given.Value(Dir);
        // An argument can be given and still be an empty text, so this is tested apart from
        // Required.
        if (folderText.empty()) throw TUsageError{"DIR is empty"};
        if (const std::string problem = QuoteEndingFolder("DIR", folderText); !problem.empty())
            throw TUsageError{problem};
        TSuiteRequest request;
        // Made absolute once here, so the request does not depend on the current folder later on.
        request.Folder = platform::NormalPath(AbsolutePath(folderText));
        request.Points =
            SuiteGrid(Instances(given), RealList(given, MaxDistanceList, TRealBound::Positive),
                      RealList(given, ServiceTimeList, TRealBound::NotNegative),
                      IntegerList(given, VehicleList, 1, 2147483647));
        request.Rounding = given.Given(RoundingArgument) ? given.Value(RoundingArgument) : "nint";
        request.Version = GENINST_VERSION;
        request.Solvers = Solvers(given);
        // This tests what was given, not request.Seeds, because Seeds returns 1 even without
        // --seeds. It has to follow Solvers, whose result it reads. When both arguments are given,
        // the message names --seeds.
        if ((given.Given(SeedList) || given.Given(Time)) && request.Solvers.empty())
            throw TUsageError{std::string(given.Given(SeedList) ? "--seeds" : "--time") +
                              " needs --run"};
        request.Seeds = Seeds(given);
        // Without --time the request keeps its own default for TimeSeconds.
        if (given.Given(Time)) request.TimeSeconds = IntegerValue(given, Time, 1, 100000000);
        // The name is appended directly, so ExecutableFolder has to return a path that ends with a
        // separator.
        request.CliPath = ExecutableFolder() + "geninst-cli";
#ifdef _WIN32
        request.CliPath += ".exe";
#endif
        const TSuiteOutcome outcome = WriteSuite(host, request);
        // Problems do not cut the report short: they go to the error stream, the counts still go
        // to the output, and the exit code below turns to Failed.
        for (const std::string& problem : outcome.Problems)
            SayProblem(host.Err(), problem);
        host.Out() << ShownPath(platform::JoinPath(request.Folder, "manifest.csv")) << ": "
                   << std::to_string(outcome.Written) << " written, "
                   << std::to_string(outcome.Kept) << " kept";
        // The jobs are reported only when there are solvers to run.
        if (!request.Solvers.empty())
            host.Out() << "; " << ShownPath(platform::JoinPath(request.Folder, "jobs.txt")) << ": "
                       << std::to_string(outcome.Jobs) << (outcome.Jobs == 1 ? " job" : " jobs");
        host.Out() << "\n";
        return outcome.Problems.empty() ? Done : Failed;
    }
};

} // namespace

std::unique_ptr<TCommand> NewSuiteCommand() {
    return std::make_unique<TSuiteCommand>();
}

} // namespace geninst::cli
