/*
 * Turns a grid of instance parameters into a folder of instance files, a manifest with their
 * digests, and shell job lines with Slurm scripts. ReadCapacitiesCsv and SuiteGrid prepare the
 * points; WriteSuite then checks each against the manifest, exports what is new, and builds jobs
 * for the instances that are in order. The name from SuiteInstanceName ties it together: it is the
 * manifest key, the file name and the solution folder. Quoting is layered, as values are quoted
 * into the solver's command and that command is quoted again into its job line.
 */
#include "experiments/suite.h"

#include "base/failures.h"
#include "experiments/sha256.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "platform/file.h"
#include "textfiles/pendingfile.h"
#include "vrplib/vrpfile.h"
#include "vrplib/vrpnumbers.h"

#include <algorithm>
#include <memory>

namespace geninst {

namespace {

// Must agree with the chain of names in ExpandedCommand: a name added here alone would pass
// SolverProblem and then stay unexpanded in the command.
constexpr const char* Placeholders[] = {"instance", "solution", "seed", "name", "time"};

// Leaves out '/' so that a solver's name stays one path component, and '-' so that the first dash
// in "<name>-<seed>.sol" ends the name. ShellQuoted also builds on this set, so a character added
// here must need no quoting in a shell.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

bool IsPlaceholderCharacter(char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
}

// The placeholder that starts at `text[at]` ("{seed}"), as its name; empty
// when none does.
std::string PlaceholderAt(const std::string& text, std::size_t at) {
    if (text[at] != '{') return {};
    std::size_t end = at + 1;
    while (end < text.size() && IsPlaceholderCharacter(text[end]))
        ++end;
    // "{}", an unclosed "{seed" and "{a b}" are no placeholders, so callers treat them as ordinary
    // text.
    if (end == at + 1 || end == text.size() || text[end] != '}') return {};
    return text.substr(at + 1, end - at - 1);
}

// The preset whose instance this is, 0 for none: a preset is its A and B.
uint8_t PresetOf(int32_t A, int32_t B) {
    // The result is the index plus one, which keeps 0 free to mean that no preset matches.
    for (std::size_t i = 0; i < Presets.size(); ++i)
        if (Presets[i].A == A && Presets[i].B == B) return static_cast<uint8_t>(i + 1);
    return 0;
}

} // namespace

std::string WholeFileText(const std::string& path) {
    platform::TOwnedFile file;
    if (const int32_t code = platform::OpenFileForReading(path, file); code != 0)
        throw TIOError(code, TFailurePlace{path, 0, {}});
    std::string text;
    char buffer[1 << 14];
    for (;;) {
        std::size_t read = 0;
        if (const int32_t code = platform::ReadFile(file.Handle(), buffer, sizeof buffer, read);
            code != 0)
            throw TIOError(code, TFailurePlace{path, 0, {}});
        if (read == 0) return text;
        text.append(buffer, read);
    }
}

namespace {

// PutInPlace is reached only after the whole text was written without a failure.
void WriteWholeFile(const std::string& path, const std::string& text) {
    TPendingFile pending(path);
    pending.File().WriteText(text);
    pending.PutInPlace();
}

// The row of the point's file at `path`, written just now or kept.
TManifestRow RowOf(const TSuitePoint& point, const TSuiteRequest& request) {
    TManifestRow row;
    row.Instance = SuiteInstanceName(point);
    // Relative to the suite's folder and joined with '/' rather than JoinPath, so the manifest
    // reads the same on each platform.
    row.File = "instances/" + row.Instance + ".vrp";
    row.A = point.A;
    row.B = point.B;
    row.Capacity = point.Capacity;
    row.MaxDistance = point.MaxDistance;
    row.ServiceTime = point.ServiceTime;
    row.Vehicles = point.Vehicles;
    // The points as the export made them; what lies outside the frame it
    // has said already.
    const std::vector<TInstancePoint> points = FamilyPoints(point.A, point.B);
    // The first point is not a customer, hence the minus one here and the demands starting at
    // index 1.
    row.Customers = static_cast<int32_t>(points.size()) - 1;
    std::vector<int32_t> demands;
    for (std::size_t k = 1; k < points.size(); ++k)
        demands.push_back(Demand(points[k]));
    for (const int32_t demand : demands)
        row.TotalDemand += demand;
    row.VehiclesLowerBound = VehiclesLowerBound(demands, point.Capacity);
    row.Rounding = request.Rounding;
    row.Version = request.Version;
    return row;
}

// Builds one line of jobs.txt and hands the solution's path back through `solution`, so that the
// caller can make its folder. The expanded command becomes a single quoted word for /bin/sh -c:
// the shell reading the line strips the outer quotes, and the inner shell still sees each value
// quoted.
std::string JobLine(const TSuiteRequest& request, const TSolverCommand& solver,
                    const std::string& instance, int64_t seed, std::string& solution) {
    const std::string folder = platform::JoinPath(request.Folder, "solutions");
    const std::string own = platform::JoinPath(folder, instance);
    solution = platform::JoinPath(own, solver.Name + "-" + std::to_string(seed) + ".sol");
    const std::string instanceFile =
        platform::JoinPath(platform::JoinPath(request.Folder, "instances"), instance + ".vrp");
    // Without a time limit {time} gets an empty value, which ExpandedCommand puts in as '' so that
    // the solver's arguments keep their positions.
    const std::string time = std::to_string(request.TimeSeconds);
    const std::string command =
        ExpandedCommand(solver.Template, {instanceFile, solution, std::to_string(seed), solver.Name,
                                          request.TimeSeconds ? time : ""});
    std::string line = ShellQuoted(request.CliPath) + " run --name " + ShellQuoted(solver.Name) +
                       " --seed " + std::to_string(seed) + " --instance " +
                       ShellQuoted(instanceFile) + " --solution " + ShellQuoted(solution);
    if (request.TimeSeconds > 0) line += " --timeout " + time;
    return line + " -- /bin/sh -c " + ShellQuoted(command) + "\n";
}

// Slurm's minutes for a task: the solver's time, the grace and a minute for
// the rest, rounded up.
int32_t TaskMinutes(int32_t timeSeconds) {
    // Adding 59 before the division rounds up. For 60 seconds the sum is 60 + 5 + 60 + 59 = 184,
    // which gives 3 minutes for the 125 seconds needed.
    return (timeSeconds + GraceSeconds + 60 + 59) / 60;
}

} // namespace

std::vector<TSidesCapacity> ReadCapacitiesCsv(const std::string& text, const std::string& path) {
    std::vector<TSidesCapacity> rows;
    int64_t number = 0;
    // Always throws, so the code after a call to it may rely on the condition it checked. It
    // captures `number` by reference and thus names the line being read.
    const auto fail = [&](const std::string& what) {
        throw TFailure(path + ", line " + std::to_string(number) + ": " + what,
                       TFailurePlace{path, number, {}});
    };
    // A newline at the end of the text starts no further line, because `begin` then equals the
    // size; a last line without one is still read.
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        ++number;
        // Accepts files with CRLF line ends; without this the header comparison and the capacity's
        // digits would fail on the '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != "instance,capacity") fail("the header is not 'instance,capacity'");
            continue;
        }
        // Blank lines are skipped but counted, so later messages name the right line. A blank
        // first line has already failed as a header.
        if (line.empty()) continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos)
            fail("not two fields");
        const std::string instance = line.substr(0, comma), capacity = line.substr(comma + 1);
        TSidesCapacity row;
        const auto integer = [&](const std::string& digits, int32_t& value) {
            // Nine digits reach at most 999999999, which fits int32_t, so std::stoi cannot
            // overflow. Signs, spaces and decimals are refused by the digit test.
            if (digits.empty() || digits.size() > 9 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                return false;
            value = std::stoi(digits);
            return true;
        };
        bool named = false;
        for (std::size_t i = 0; i < Presets.size(); ++i)
            if (instance == Presets[i].Name) {
                row.A = Presets[i].A;
                row.B = Presets[i].B;
                named = true;
            }
        const std::size_t dash = instance.find("-B");
        // For "A20-B10" the dash is at 3, which gives "20" and "10". As the first character is
        // 'A', the dash is at 1 or later and dash - 1 cannot wrap; "A-B10" yields empty digits and
        // is refused.
        if (!named && instance.size() > 1 && instance[0] == 'A' && dash != std::string::npos)
            named = integer(instance.substr(1, dash - 1), row.A) &&
                    integer(instance.substr(dash + 2), row.B);
        if (!named) fail("the instance '" + instance + "' is neither A<A>-B<B> nor a preset");
        if (!integer(capacity, row.Capacity) || row.Capacity < 1)
            fail("the capacity '" + capacity + "' is not a positive integer");
        rows.push_back(row);
    }
    // Reached only for an empty text, since a single character already makes a first line.
    if (number == 0) fail("an empty file, without the header 'instance,capacity'");
    return rows;
}

// A 20, B 10, capacity 100 and 5 vehicles give "A20-B10-Q100-K5"; an optional that is unset adds
// nothing. Changing the format would cut existing suites off from their manifest rows, which
// WriteSuite finds by this name.
std::string SuiteInstanceName(const TSuitePoint& point) {
    std::string name = "A" + std::to_string(point.A) + "-B" + std::to_string(point.B) + "-Q" +
                       std::to_string(point.Capacity);
    if (point.MaxDistance) name += "-L" + ManifestNumber(*point.MaxDistance);
    if (point.ServiceTime) name += "-S" + ManifestNumber(*point.ServiceTime);
    if (point.Vehicles) name += "-K" + std::to_string(*point.Vehicles);
    return name;
}

std::vector<TSuitePoint> SuiteGrid(const std::vector<TSidesCapacity>& instances,
                                   const std::vector<double>& maxDistances,
                                   const std::vector<double>& serviceTimes,
                                   const std::vector<int32_t>& vehicles) {
    // One round of each optional list, with "left out" alone when it is empty.
    const auto orNone = [](const auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type;
        std::vector<std::optional<T>> values(list.begin(), list.end());
        // A single unset value makes the loop below run once for that parameter; an empty list
        // would leave the whole grid empty.
        if (values.empty()) values.emplace_back();
        return values;
    };
    std::vector<TSuitePoint> points;
    std::vector<std::string> names;
    for (const TSidesCapacity& instance : instances)
        for (const auto& limit : orNone(maxDistances))
            for (const auto& service : orNone(serviceTimes))
                for (const auto& fleet : orNone(vehicles)) {
                    const TSuitePoint point{instance.A, instance.B, instance.Capacity,
                                            limit,      service,    fleet};
                    std::string name = SuiteInstanceName(point);
                    // Points count as equal when their names are, because the name is also the
                    // file name. A capacity given once under a preset and again under its A and B
                    // therefore yields one point, at the first place.
                    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
                    names.push_back(std::move(name));
                    points.push_back(point);
                }
    return points;
}

std::string ShellQuoted(const std::string& text) {
    // An empty text is not plain: it has to become '' or the word would vanish from the command
    // line.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsNameCharacter(c) || c == '/' || c == '-' || c == '+' || c == ',' || c == ':' ||
               c == '@' || c == '%' || c == '=';
    });
    if (plain) return text;
    std::string quoted = "'";
    // Nothing is special inside single quotes except the quote itself, which is closed, escaped
    // and reopened: it's becomes 'it'\''s'.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Meant to run before a solver enters a request, as WriteSuite does not call it. It reports the
// first problem found, the name's before the command's.
std::string SolverProblem(const TSolverCommand& solver) {
    if (solver.Name.empty() ||
        !std::all_of(solver.Name.begin(), solver.Name.end(), IsNameCharacter))
        return "the solver's name '" + solver.Name +
               "' is not one of letters, digits, '_' and '.' alone";
    // '.' is an allowed character, so these two pass the test above, yet as path components they
    // mean a folder.
    if (solver.Name == "." || solver.Name == "..")
        return "the solver's name '" + solver.Name + "' names a folder";
    if (solver.Template.find_first_not_of(" \t") == std::string::npos)
        return "the solver " + solver.Name + " has no command";
    // Each job must be one line of jobs.txt. A line break would survive inside the quotes, and the
    // Slurm script, which picks a job by line number, would run half of it.
    if (solver.Template.find_first_of("\r\n") != std::string::npos)
        return "the command of " + solver.Name + " takes more than one line";
    for (std::size_t at = 0; at < solver.Template.size(); ++at) {
        const std::string name = PlaceholderAt(solver.Template, at);
        // Braces that form no placeholder, such as "{}" or "{A}", stay legal shell text; only
        // lower-case names in braces are held to the list.
        if (name.empty()) continue;
        if (std::find(std::begin(Placeholders), std::end(Placeholders), name) ==
            std::end(Placeholders))
            return "the command of " + solver.Name + " has {" + name +
                   "}, which is none of {instance}, {solution}, {seed}, {name} and {time}";
    }
    return {};
}

std::string ExpandedCommand(const std::string& command, const TJobValues& values) {
    std::string expanded;
    for (std::size_t at = 0; at < command.size();) {
        const std::string name = PlaceholderAt(command, at);
        // An empty name matches none of these, so a null value covers both plain text and unknown
        // names, and the character at `at` is copied as it stands.
        const std::string* value = name == "instance"   ? &values.Instance
                                   : name == "solution" ? &values.Solution
                                   : name == "seed"     ? &values.Seed
                                   : name == "name"     ? &values.Name
                                   : name == "time"     ? &values.Time
                                                        : nullptr;
        if (!value) {
            expanded += command[at++];
            continue;
        }
        expanded += ShellQuoted(*value);
        // Skips the name and its two braces, 6 characters for "{seed}". The scan goes on in the
        // command and not in the inserted value, so a path that contains "{seed}" is not expanded
        // again.
        at += name.size() + 2;
    }
    return expanded;
}

std::string SlurmJobScript(const std::string& folder, int32_t timeSeconds) {
    std::string script = "#!/bin/sh\n"
                         "# Runs line SLURM_ARRAY_TASK_ID of jobs.txt, plus GENINST_JOB_OFFSET (0 "
                         "unless\n# submit-slurm.sh gives one): sbatch --array=1-N slurm.sh\n"
                         "#SBATCH --job-name=geninst-suite\n"
                         "#SBATCH --ntasks=1\n"
                         "#SBATCH --cpus-per-task=1\n";
    // Without a time limit no --time is given, and the cluster's own default applies.
    if (timeSeconds > 0)
        script += "#SBATCH --time=" + std::to_string(TaskMinutes(timeSeconds)) + "\n";
    return script + "jobs=" + ShellQuoted(platform::JoinPath(folder, "jobs.txt")) +
           "\n"
           "task=${SLURM_ARRAY_TASK_ID:?submit this script as a job array: sbatch --array=1-N}\n"
           "line=$((task + ${GENINST_JOB_OFFSET:-0}))\n"
           "job=$(sed -n \"${line}p\" \"$jobs\")\n"
           "if [ -z \"$job\" ]; then\n"
           "  echo \"slurm.sh: no line $line in $jobs\" >&2\n"
           "  exit 1\n"
           "fi\n"
           "exec /bin/sh -c \"$job\"\n";
}

// The loop cuts the jobs into arrays: 2500 lines become 1000, 1000 and 500 tasks with offsets 0,
// 1000 and 2000. The script's set -e stops it at the first sbatch that fails, and with no jobs it
// submits nothing.
std::string SlurmSubmitScript(const std::string& folder, int jobs, int32_t timeSeconds) {
    std::string script = "#!/bin/sh\n"
                         "# Submits the " +
                         std::to_string(jobs) +
                         " lines of jobs.txt as Slurm job arrays of at most 1000 tasks (Slurm's\n"
                         "# MaxArraySize is 1001 by default). Its arguments go to sbatch: "
                         "--partition=...\n"
                         "set -e\n"
                         "script=" +
                         ShellQuoted(platform::JoinPath(folder, "slurm.sh")) +
                         "\ntotal=" + std::to_string(jobs) +
                         "\noffset=0\n"
                         "while [ \"$offset\" -lt \"$total\" ]; do\n"
                         "  count=$((total - offset))\n"
                         "  if [ \"$count\" -gt 1000 ]; then count=1000; fi\n"
                         "  sbatch --array=1-\"$count\"";
    if (timeSeconds > 0) script += " --time=" + std::to_string(TaskMinutes(timeSeconds));
    // "$@" has to stand before the script's path, since sbatch passes whatever follows that path
    // to the script itself.
    return script + " --export=ALL,GENINST_JOB_OFFSET=\"$offset\" \"$@\" \"$script\"\n"
                    "  offset=$((offset + count))\n"
                    "done\n";
}

TSuiteOutcome WriteSuite(THost& host, const TSuiteRequest& request) {
    TSuiteOutcome outcome;
    const std::string manifestPath = platform::JoinPath(request.Folder, "manifest.csv");
    std::vector<TManifestRow> rows;
    // A folder without a manifest starts a new suite with no rows; otherwise the old rows are kept
    // and new ones appended, also for instances outside this grid.
    if (platform::IsThere(manifestPath))
        rows = ReadManifest(WholeFileText(manifestPath), manifestPath, TManifestColumns::All);

    const std::string instances = platform::JoinPath(request.Folder, "instances");
    std::vector<std::string> present; // the grid's instances that are in the manifest now
    // Works on `rows` by reference, so it writes the list as it stands at the call, after a
    // failure as well as at the end.
    const auto writeManifest = [&] {
        MakeFoldersFor(manifestPath);
        WriteWholeFile(manifestPath, ManifestCsv(rows));
        WriteWholeFile(platform::JoinPath(request.Folder, "manifest.json"),
                       ManifestJson(rows, request.Version));
    };
    // A failure on the way still lists the files written before it, which a
    // later suite would otherwise find unlisted and never take.
    try {
        for (const TSuitePoint& point : request.Points) {
            const std::string name = SuiteInstanceName(point);
            const std::string path = platform::JoinPath(instances, name + ".vrp");
            const auto listed =
                std::find_if(rows.begin(), rows.end(),
                             [&](const TManifestRow& row) { return row.Instance == name; });
            // A listed file is never written again, whatever its state. Only one that still
            // matches its digest enters `present`, so no job runs on a missing or altered
            // instance.
            if (listed != rows.end()) {
                if (!platform::IsThere(path)) {
                    outcome.Problems.push_back(path + " is listed in " + manifestPath +
                                               " but missing: not written again");
                } else if (Sha256OfFile(path) != listed->Sha256) {
                    outcome.Problems.push_back(path + " differs from its digest in " +
                                               manifestPath + ": left as it is");
                } else {
                    ++outcome.Kept;
                    present.push_back(name);
                }
                continue;
            }
            // With no row there is no digest to compare with, so the file is neither overwritten
            // nor adopted, and it gets no jobs.
            if (platform::IsThere(path)) {
                outcome.Problems.push_back(path + " is there but not listed in " + manifestPath +
                                           ": left as it is (remove it to have it written)");
                continue;
            }
            TVrpOptions options;
            options.Capacity = point.Capacity;
            options.Vehicles = point.Vehicles;
            options.MaxDistance = point.MaxDistance;
            options.ServiceTime = point.ServiceTime;
            // A range refusal costs just this grid point and the loop goes on; a failure of
            // another type leaves this inner try.
            try {
                MakeFoldersFor(path);
                ExportVrpFile(host, path, point.A, point.B, PresetOf(point.A, point.B), options);
            } catch (const TRangeError& refused) {
                outcome.Problems.push_back(name + ": " + refused.Message);
                continue;
            }
            TManifestRow row = RowOf(point, request);
            // Taken from the file on disk after the export, as this is what a later run compares.
            row.Sha256 = Sha256OfFile(path);
            rows.push_back(std::move(row));
            // Counted after the row is appended, so a nonzero count tells the handler below that
            // `rows` holds something the manifest on disk lacks.
            ++outcome.Written;
            present.push_back(name);
        }
    } catch (const TFailure&) {
        // With nothing written the manifest on disk stays untouched. The bare throw passes on the
        // original failure with its own type.
        if (outcome.Written > 0) writeManifest();
        throw;
    }
    // Comes before the jobs, so that a failure while writing those cannot leave new instance files
    // unlisted.
    writeManifest();

    // Without solvers, job files from an earlier run stay as they are.
    if (request.Solvers.empty()) return outcome;
    std::string jobs;
    // The nesting fixes the line numbers that Slurm tasks select by: the seeds vary fastest, then
    // the solvers, then the instances. Instances kept from earlier runs get jobs again, and an
    // empty seed list gives an empty jobs.txt.
    for (const std::string& instance : present)
        for (const TSolverCommand& solver : request.Solvers)
            for (const int64_t seed : request.Seeds) {
                std::string solution;
                jobs += JobLine(request, solver, instance, seed, solution);
                MakeFoldersFor(solution);
                ++outcome.Jobs;
            }
    WriteWholeFile(platform::JoinPath(request.Folder, "jobs.txt"), jobs);
    WriteWholeFile(platform::JoinPath(request.Folder, "slurm.sh"),
                   SlurmJobScript(request.Folder, request.TimeSeconds));
    // outcome.Jobs was counted once for each line appended, so the submitted arrays cover jobs.txt
    // exactly. The three files belong together and are rewritten as a set.
    WriteWholeFile(platform::JoinPath(request.Folder, "submit-slurm.sh"),
                   SlurmSubmitScript(request.Folder, outcome.Jobs, request.TimeSeconds));
    return outcome;
}

} // namespace geninst
