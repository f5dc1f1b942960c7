/*
 * Pairs the solution and record files of a suite's runs by name, checks them in batches on a small
 * pool of threads, and turns the outcomes into a line per run and summary rows per instance and
 * solver. WriteReport drives it: the threads fill only their own slots of a batch, then the
 * calling thread alone counts, writes the lines and gathers the costs. The mean rows are made from
 * the instances' rows, and one formatter gives the cell texts to the CSV, Markdown and TeX tables.
 * The four files are put in place only once their texts are written.
 */
#include "experiments/runreport.h"

#include "experiments/csvfields.h"
#include "experiments/manifest.h"
#include "experiments/reportinputs.h"
#include "experiments/sha256.h"
#include "experiments/suite.h"
#include "instance/cvrpinstance.h"
#include "platform/cores.h"
#include "platform/file.h"
#include "textfiles/numbertext.h"
#include "textfiles/pendingfile.h"
#include "vrplib/checker.h"
#include "vrplib/instancereader.h"
#include "vrplib/solutionfile.h"
#include "vrplib/solverlines.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace geninst {

namespace {

// Compared only after a batch of runs, so more files than this can pass between two calls of
// Progress.
constexpr int64_t ProgressEvery = 100; // files

// A run's name in its files' names: <NAME>-<seed>.
struct TRunName {
    std::string Solver;
    // The seed as the file's name spells it; the paths of the run's files are built from this
    // text, not from the number.
    std::string SeedText;
    int64_t Seed = 0;

    // Also the order of the rows in results.csv. Seeds compare as numbers, so 9 comes before 10,
    // where text would put 10 first. The text decides last: without it two spellings of one number
    // would be the same key and two runs would merge.
    bool operator<(const TRunName& other) const {
        if (Solver != other.Solver) return Solver < other.Solver;
        if (Seed != other.Seed) return Seed < other.Seed;
        return SeedText < other.SeedText;
    }
};

// Two other places lean on this set of characters. It has no dash, so RunOfFile can split at the
// first one, and no comma or quote, so ResultLine writes the solver without CsvField.
bool IsSolverName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

// The run that the file `name` belongs to, and whether it is its solution;
// false for other files (logs, notes).
bool RunOfFile(std::string_view name, TRunName& run, bool& solution) {
    if (name.ends_with(".sol"))
        solution = true;
    else if (name.ends_with(".run"))
        solution = false;
    else
        return false;
    // Both endings are four characters long; a new one of another length needs its own cut here.
    const std::string_view stem = name.substr(0, name.size() - 4);
    // A solver's name holds no dash, so the first one parts name and seed, and a second can only
    // be the seed's sign: "abc--5.sol" gives the solver abc and the seed -5.
    const std::size_t dash = stem.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string_view solver = stem.substr(0, dash), seed = stem.substr(dash + 1);
    // One leading minus is let through. A seed that is empty, or a minus alone, has just this many
    // characters and is turned away below.
    const std::size_t digits = seed.starts_with('-') ? 1 : 0;
    if (!IsSolverName(solver) || seed.size() == digits ||
        seed.find_first_not_of("0123456789", digits) != std::string_view::npos)
        return false;
    // Digits alone do not make a seed that reads as an integer; a file whose seed fails here is
    // passed over like a log.
    if (!FieldInteger(seed, run.Seed)) return false;
    run.Solver = solver;
    run.SeedText = seed;
    return true;
}

// What a `.run` file recorded, each value as it was written once it reads.
struct TRunRecord {
    // Tells a run with a record file from one without: ResultLine leaves timed_out empty only for
    // the latter.
    bool Recorded = false;
    std::optional<double> Seconds;
    std::string SecondsText, ExitStatusText;
    bool TimedOut = false;
};

TRunRecord ReadRunRecord(const std::string& path) {
    TRunRecord record;
    // Set before the file is opened, so that a record that fails to read still counts as one.
    record.Recorded = true;
    try {
        TSolverFileLines lines(path);
        std::string_view line;
        while (lines.Next(line)) {
            const std::size_t equals = line.find('=');
            // Lines without an equals sign are skipped. The split is at the first sign, so later
            // ones stay in the value. When a key comes twice, the last value that reads wins.
            if (equals == std::string_view::npos) continue;
            const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
            if (key == "wall_seconds") {
                double seconds = 0;
                // Negative times are left out, and a NaN would be too, as it fails the comparison.
                // Number and text are set together, so results.csv shows a time just when the
                // means can use it.
                if (FieldReal(value, seconds) && seconds >= 0) {
                    record.Seconds = seconds;
                    record.SecondsText = value;
                }
            } else if (key == "exit_status") {
                int64_t status = 0;
                // The number only proves that the text reads; the text is what is kept.
                if (FieldInteger(value, status)) record.ExitStatusText = value;
            } else if (key == "timed_out") {
                // Any value other than 1 counts as not timed out.
                record.TimedOut = value == "1";
            }
        }
    } catch (const TFailure&) {
        // A record that cannot be read leaves the run's times out; its
        // solution is still checked.
    }
    // Values read before a failure are still in the record.
    return record;
}

// The instance of a manifest's row, read from its file once the file is
// the one the suite wrote (the digest the manifest gives); the row's
// values stand in where the file has none.
TCvrpInstance ManifestsInstance(const std::string& folder, const TManifestRow& row) {
    const std::string path = platform::JoinPath(folder, row.File);
    // A row without a digest skips this test. The digest is compared before the file is parsed,
    // and a difference ends the whole report, since solutions checked against other data would
    // give costs that mean nothing.
    if (!row.Sha256.empty() && Sha256OfFile(path) != row.Sha256)
        throw TExperimentFileError(path, 0,
                                   "the instance file of " + row.Instance +
                                       " is not the one the manifest lists (its SHA-256 differs)");
    TCvrpInstance instance = ReadCvrpInstance(path);
    if (!instance.Capacity) instance.Capacity = row.Capacity;
    if (!instance.Vehicles) instance.Vehicles = row.Vehicles;
    if (!instance.MaxDistance) instance.MaxDistance = row.MaxDistance;
    if (!instance.ServiceTime) instance.ServiceTime = row.ServiceTime;
    return instance;
}

// Missing is the state a result starts in, and a run without a solution file keeps it. Unreadable
// has no recomputed cost; Invalid has one, but the check found a problem beyond the cost line.
enum class TRunStatus { Valid, Missing, Unreadable, Invalid };

struct TRunResult {
    TRunStatus Status = TRunStatus::Missing;
    // Routes and Cost hold values of the run only when the status is Valid or Invalid; for the
    // others they stay 0 and ResultLine leaves their cells empty.
    int64_t Routes = 0;
    double Cost = 0;
    // The cost that the solution file itself gives, if it has one; it is reported beside the
    // recomputed Cost and never enters the summary.
    std::optional<double> Stated;
    bool StatedMatches = false;
    std::string Problem;
};

std::string FailureText(const TFailure& failure) {
    // A line number of 0 stands for a failure with no line to name, so only the message is given.
    if (failure.Place.Line > 0)
        return "line " + std::to_string(failure.Place.Line) + ": " + failure.Message;
    return failure.Message;
}

// Runs on several threads at once, sharing the instance and the numbering, which it only reads. A
// TFailure from reading the solution becomes the run's problem; other exceptions pass through and
// end the report by way of TWorkers::Run.
TRunResult CheckRun(const TCvrpInstance& instance, const TSolutionFor& numbering,
                    TRounding rounding, const std::string& path) {
    TRunResult result;
    TCvrpSolution solution;
    try {
        solution = ReadCvrpSolution(path, numbering);
    } catch (const TFailure& failure) {
        result.Status = TRunStatus::Unreadable;
        result.Problem = FailureText(failure);
        return result;
    }
    const TSolutionCheck check = CheckSolution(instance, solution, rounding);
    result.Routes = static_cast<int64_t>(check.Routes.size());
    result.Cost = check.Total;
    result.Stated = check.Cost;
    result.StatedMatches = check.CostMatched;
    // A cost line that differs is the solver's mistake, not the solution's:
    // the row says so, and the recomputed cost is the run's.
    const auto problem =
        std::find_if(check.Problems.begin(), check.Problems.end(), [](const TSolutionProblem& p) {
            return p.Kind != TProblemKind::CostMismatch;
        });
    // Only the first problem that counts is kept, so the problem column may name one of several.
    if (problem == check.Problems.end()) {
        result.Status = TRunStatus::Valid;
    } else {
        result.Status = TRunStatus::Invalid;
        result.Problem = problem->Text();
    }
    return result;
}

// The valid costs and times of one solver on one instance.
struct TSolverRuns {
    // Counts runs of any status, while Costs has the valid ones only. Seconds can be shorter than
    // Costs, as a valid run may have no time, so the two do not match by index.
    int64_t Runs = 0;
    std::vector<double> Costs;
    std::vector<double> Seconds;
};

struct TSummaryRow {
    std::string Instance; // empty: the solver's mean over the instances
    std::string Solver;
    int64_t Runs = 0, Valid = 0;
    // Unset values become empty cells, which keeps "not known" apart from a true 0, such as the
    // gap of a solver that meets the reference.
    std::optional<double> Best, Mean, Deviation, Reference, BestGap, MeanGap, Seconds;
    bool BoldBest = false, BoldMean = false;
};

// The values must not be empty, or this divides 0 by 0; the callers test for that first.
double MeanOf(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

// The sample standard deviation, from the deviations of the mean.
double DeviationOf(const std::vector<double>& values, double mean) {
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    // Needs at least two values. Costs of 100 and 104 have the mean 102 and squares 4 + 4 = 8, and
    // 8 / 1 gives a deviation of about 2.83.
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// In percent: a cost of 105 against 100 gives 5, and one of 98 gives -2, a solver that beat the
// reference.
double Gap(double cost, double reference) {
    return 100 * (cost - reference) / reference;
}

// The rows of one instance, in the solvers' order, with the lowest best and
// the lowest mean marked; the gaps are to `reference`, or with
// `bestOfSolvers` to the best valid cost of any solver.
std::vector<TSummaryRow> InstanceRows(const std::string& instance,
                                      const std::map<std::string, TSolverRuns>& solvers,
                                      std::optional<double> reference, bool bestOfSolvers) {
    std::vector<TSummaryRow> rows;
    for (const auto& [solver, runs] : solvers) {
        TSummaryRow row;
        row.Instance = instance;
        row.Solver = solver;
        row.Runs = runs.Runs;
        row.Valid = static_cast<int64_t>(runs.Costs.size());
        // A solver without a valid run still gets its row, with its counts and empty cells for the
        // costs.
        if (!runs.Costs.empty()) {
            row.Best = *std::min_element(runs.Costs.begin(), runs.Costs.end());
            row.Mean = MeanOf(runs.Costs);
            // A single valid cost has a mean but no spread, so its deviation stays unset.
            if (runs.Costs.size() > 1) row.Deviation = DeviationOf(runs.Costs, *row.Mean);
        }
        if (!runs.Seconds.empty()) row.Seconds = MeanOf(runs.Seconds);
        rows.push_back(std::move(row));
    }
    // The reference must be final before a gap is taken, so this pass comes between building the
    // rows and the next loop. With bests of 100 and 102 the reference is 100 and the best gaps are
    // 0 and 2.
    if (bestOfSolvers)
        for (const TSummaryRow& row : rows)
            if (row.Best && (!reference || *row.Best < *reference)) reference = row.Best;
    // Kept apart, because the solver with the lowest best need not have the lowest mean: costs of
    // 100 and 106 have the lower best, but 102 and 102 the lower mean.
    std::optional<double> lowestBest, lowestMean;
    for (TSummaryRow& row : rows) {
        row.Reference = reference;
        if (reference && row.Best) row.BestGap = Gap(*row.Best, *reference);
        if (reference && row.Mean) row.MeanGap = Gap(*row.Mean, *reference);
        if (row.Best && (!lowestBest || *row.Best < *lowestBest)) lowestBest = row.Best;
        if (row.Mean && (!lowestMean || *row.Mean < *lowestMean)) lowestMean = row.Mean;
    }
    for (TSummaryRow& row : rows) {
        // Exact comparison is right here, since the lowest value is a copy of one row's value.
        // Solvers that tie are all marked.
        row.BoldBest = row.Best && *row.Best == *lowestBest;
        row.BoldMean = row.Mean && *row.Mean == *lowestMean;
    }
    return rows;
}

// Each solver's last row: its runs, and the means of its gaps and times
// over the instances that have them.
std::vector<TSummaryRow> MeanRows(const std::vector<TSummaryRow>& rows) {
    // Gaps are gathered as one value per instance, so the mean weighs instances alike: gaps of 1
    // from ten runs and 3 from one run give 2.
    struct TSums {
        TSummaryRow Row;
        std::vector<double> BestGaps, MeanGaps, Seconds;
    };
    std::map<std::string, TSums> solvers;
    for (const TSummaryRow& row : rows) {
        TSums& sums = solvers[row.Solver];
        // Instance stays empty, which is how the tables know a mean row. Best, Mean and Deviation
        // stay unset too, as costs are not averaged over instances.
        sums.Row.Solver = row.Solver;
        sums.Row.Runs += row.Runs;
        sums.Row.Valid += row.Valid;
        if (row.BestGap) sums.BestGaps.push_back(*row.BestGap);
        if (row.MeanGap) sums.MeanGaps.push_back(*row.MeanGap);
        if (row.Seconds) sums.Seconds.push_back(*row.Seconds);
    }
    std::vector<TSummaryRow> means;
    for (auto& [solver, sums] : solvers) {
        // A solver with no gap at all keeps an empty cell, and MeanOf is not called on an empty
        // list. Solvers may thus be averaged over different sets of instances.
        if (!sums.BestGaps.empty()) sums.Row.BestGap = MeanOf(sums.BestGaps);
        if (!sums.MeanGaps.empty()) sums.Row.MeanGap = MeanOf(sums.MeanGaps);
        if (!sums.Seconds.empty()) sums.Row.Seconds = MeanOf(sums.Seconds);
        means.push_back(std::move(sums.Row));
    }
    return means;
}

// The texts of a summary row's cells, in the tables' order.
struct TCells {
    std::string Instance, Solver, Runs, Valid, Best, Mean, Deviation, BestGap, MeanGap, Seconds;
};

// The one place where a row's numbers become text, so that the CSV, Markdown and TeX tables show
// the same digits.
class TCellTexts {
public:
    TCellTexts(int32_t decimals, bool wholeCosts) : Decimals_(decimals), WholeCosts_(wholeCosts) {}

    // For costs that a run really has, which are whole when the distances are rounded. Means go
    // through Number, as the mean of 100 and 101 is 100.5.
    std::string Cost(const std::optional<double>& cost) const {
        if (!cost) return {};
        return WholeCosts_ ? CostText(*cost) : FixedText(*cost, Decimals_);
    }
    std::string Number(const std::optional<double>& value) const {
        return value ? FixedText(*value, Decimals_) : std::string();
    }

    TCells Of(const TSummaryRow& row) const {
        // The values are matched to the fields of TCells by position; a new field must be put at
        // the same place in both.
        return {row.Instance,
                row.Solver,
                std::to_string(row.Runs),
                std::to_string(row.Valid),
                Cost(row.Best),
                Number(row.Mean),
                Number(row.Deviation),
                Number(row.BestGap),
                Number(row.MeanGap),
                Number(row.Seconds)};
    }

private:
    int32_t Decimals_;
    bool WholeCosts_;
};

void WriteSummaryCsv(TTextFile& file, const std::vector<TSummaryRow>& rows,
                     const TCellTexts& texts) {
    // These names must follow the order in which the loop joins the cells. The reference has a
    // column here but none in the other two tables, so it is taken from the row and not from
    // TCells.
    file.WriteText("instance,solver,runs,valid,best,mean,stdev,reference,best_gap,mean_gap,"
                   "mean_seconds\n");
    for (const TSummaryRow& row : rows) {
        const TCells cells = texts.Of(row);
        // Mean rows keep an empty instance cell here, while the Markdown and TeX tables write
        // "Mean". Only the two names can need quoting.
        file.WriteText(CsvField(cells.Instance) + ',' + CsvField(cells.Solver) + ',' + cells.Runs +
                       ',' + cells.Valid + ',' + cells.Best + ',' + cells.Mean + ',' +
                       cells.Deviation + ',' + texts.Cost(row.Reference) + ',' + cells.BestGap +
                       ',' + cells.MeanGap + ',' + cells.Seconds + '\n');
    }
}

// Index i here must match index i of CellList. The table writers also use fixed places: 0 for the
// "Mean" label, 4 and 5 for the bold best and mean.
constexpr const char* ColumnTitles[] = {"Instance",     "Solver",  "Runs", "Valid",
                                        "Best",         "Mean",    "SD",   "Gap best (%)",
                                        "Gap mean (%)", "Time (s)"};
constexpr std::size_t ColumnCount = std::size(ColumnTitles);
constexpr std::size_t TextColumns = 2; // then numbers, aligned to the right

// Must give exactly ColumnCount cells, since the tables index the result up to that count.
std::vector<std::string> CellList(const TCells& cells) {
    return {cells.Instance, cells.Solver,    cells.Runs,    cells.Valid,   cells.Best,
            cells.Mean,     cells.Deviation, cells.BestGap, cells.MeanGap, cells.Seconds};
}

// One row a line, the columns padded to their widths so that the text reads
// as a table too.
std::string MarkdownTable(const std::vector<TSummaryRow>& rows, const TCellTexts& texts) {
    std::vector<std::vector<std::string>> lines;
    for (const TSummaryRow& row : rows) {
        std::vector<std::string> cells = CellList(texts.Of(row));
        if (row.Instance.empty()) cells[0] = "Mean";
        // Escaping comes before the bold marks, or the marks' own asterisks would be escaped and
        // show as text.
        for (std::string& cell : cells)
            cell = MarkdownText(cell);
        if (row.BoldBest) cells[4] = "**" + cells[4] + "**";
        if (row.BoldMean) cells[5] = "**" + cells[5] + "**";
        lines.push_back(std::move(cells));
    }
    std::vector<std::size_t> widths(ColumnCount);
    for (std::size_t i = 0; i < ColumnCount; ++i) {
        // At least 3 wide, which matters for a short title such as SD. The cells are measured with
        // their bold marks, so the marked ones line up too.
        widths[i] = std::max<std::size_t>(std::string_view(ColumnTitles[i]).size(), 3);
        for (const auto& cells : lines)
            widths[i] = std::max(widths[i], cells[i].size());
    }
    const auto line = [&widths](const std::vector<std::string>& cells) {
        std::string text = "|";
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            // The subtraction cannot wrap below zero: the widths are the largest sizes over the
            // titles and the lines, and nothing else is passed in.
            const std::string padding(widths[i] - cells[i].size(), ' ');
            text += ' ';
            text += i < TextColumns ? cells[i] + padding : padding + cells[i];
            text += " |";
        }
        return text + '\n';
    };
    std::string table = line({std::begin(ColumnTitles), std::end(ColumnTitles)});
    table += '|';
    // The rule has the width of a cell and its two spaces. For a width of 4, a text column gets
    // six dashes and a number column five and a colon, which aligns it to the right.
    for (std::size_t i = 0; i < ColumnCount; ++i)
        table += i < TextColumns ? std::string(widths[i] + 2, '-') + '|'
                                 : std::string(widths[i] + 1, '-') + ":|";
    table += '\n';
    for (const auto& cells : lines)
        table += line(cells);
    return table;
}

// A booktabs tabular, a rule between instances and before the means.
std::string TexTable(const std::vector<TSummaryRow>& rows, const TCellTexts& texts) {
    std::string table = "\\begin{tabular}{ll";
    // One r for each number column, here 10 - 2 = 8; the two l above must agree with TextColumns.
    table += std::string(ColumnCount - TextColumns, 'r');
    table += "}\n\\toprule\n";
    for (std::size_t i = 0; i < ColumnCount; ++i)
        table += (i == 0 ? "" : " & ") + TexText(ColumnTitles[i]);
    table += " \\\\\n";
    // Unset at first, so that the first row differs from it and gets the rule below the titles.
    std::optional<std::string> instance;
    for (const TSummaryRow& row : rows) {
        // Works because an instance's rows stand together. The mean rows share the empty instance,
        // so a single rule parts them from the rest.
        if (!instance || *instance != row.Instance) table += "\\midrule\n";
        instance = row.Instance;
        std::vector<std::string> cells = CellList(texts.Of(row));
        if (row.Instance.empty()) cells[0] = "Mean";
        // Before the bold command is added, as TexText would escape that command's backslash and
        // braces.
        for (std::string& cell : cells)
            cell = TexText(cell);
        if (row.BoldBest) cells[4] = "\\textbf{" + cells[4] + "}";
        if (row.BoldMean) cells[5] = "\\textbf{" + cells[5] + "}";
        for (std::size_t i = 0; i < ColumnCount; ++i)
            table += (i == 0 ? "" : " & ") + cells[i];
        table += " \\\\\n";
    }
    table += "\\bottomrule\n\\end{tabular}\n";
    return table;
}

// The files of one instance's folder of solutions, by run.
std::map<TRunName, std::pair<bool, bool>> RunsIn(const std::string& folder) {
    // Files of one run meet under one key: abc-7.sol and abc-7.run give a single entry with both
    // flags true, and abc-7.run alone gives false and true. A new entry starts with both false.
    std::map<TRunName, std::pair<bool, bool>> runs; // solution, record
    for (const std::string& name : platform::PlainFileNames(folder)) {
        TRunName run;
        bool solution = false;
        if (!RunOfFile(name, run, solution)) continue;
        auto& [hasSolution, hasRecord] = runs[run];
        (solution ? hasSolution : hasRecord) = true;
    }
    return runs;
}

// A run's files, and what reading them found.
struct TRunFiles {
    // The calling thread fills the name, the stem and the two flags; the thread that takes the
    // run's index fills Record and Result.
    TRunName Name;
    std::string Stem; // <NAME>-<seed>
    bool HasSolution = false, HasRecord = false;
    TRunRecord Record;
    TRunResult Result;
};

// The runs read and checked side by side, at most this many at a time: the
// memory stays that of one batch, however many files a folder holds.
constexpr std::size_t RunsAtOnce = 256;

// Threads kept for the whole report, as many as the process may use cores
// (up to 8), that call a piece of work for each of a batch's indices.
class TWorkers {
public:
    TWorkers() {
        const unsigned cores = UsableCores();
        // Starts at 1 because the thread that calls Run works too: 8 cores give 7 threads here,
        // and a single core gives none, so that Run does the whole batch itself.
        for (unsigned t = 1; t < std::min(cores, 8u); ++t)
            Threads_.emplace_back([this] { Serve(); });
    }
    ~TWorkers() {
        {
            // Ending_ changes under the lock, so a thread that has just tested its condition and
            // is about to sleep cannot miss the notice. The joins are needed, as destroying a
            // joinable std::thread ends the process.
            const std::lock_guard lock(Lock_);
            Ending_ = true;
        }
        Started_.notify_all();
        for (std::thread& thread : Threads_)
            thread.join();
    }
    // The threads hold the address of this object, so it must not be copied.
    TWorkers(const TWorkers&) = delete;
    TWorkers& operator=(const TWorkers&) = delete;

    // Calls `work` for 0 to count - 1, on every thread and this one; the
    // first exception that one raises is raised again here once all are done.
    void Run(std::size_t count, const std::function<void(std::size_t)>& work) {
        {
            // The batch is set up under the lock before its number rises. A thread sees the new
            // number under the same lock, so Take may then read Work_ and Count_ without it. Run
            // is for one caller at a time.
            const std::lock_guard lock(Lock_);
            Work_ = &work;
            Count_ = count;
            Next_ = 0;
            // Counts the threads, not the indices: even one that finds nothing left must report
            // back before the batch is over.
            Busy_ = Threads_.size();
            Raised_ = nullptr;
            ++Batch_;
        }
        Started_.notify_all();
        Take();
        std::unique_lock lock(Lock_);
        // Waiting for the threads keeps `work` alive as long as one may call it, and leaves no
        // late thread to take an index of the next batch.
        Done_.wait(lock, [this] { return Busy_ == 0; });
        Work_ = nullptr;
        if (Raised_) std::rethrow_exception(Raised_);
    }

private:
    void Serve() {
        // The last batch this thread served. Comparing numbers keeps a chance wake-up from serving
        // a batch twice, and none is skipped, since Run waits for this thread before it starts
        // another.
        uint64_t served = 0;
        for (;;) {
            {
                std::unique_lock lock(Lock_);
                Started_.wait(lock, [&] { return Ending_ || Batch_ != served; });
                if (Ending_) return;
                served = Batch_;
            }
            // Outside the lock, or the threads would work one after another.
            Take();
            const std::lock_guard lock(Lock_);
            if (--Busy_ == 0) Done_.notify_one();
        }
    }

    // Takes indices until none is left.
    void Take() {
        // An exception that left a thread's function would end the process, so it is kept for Run
        // to raise.
        try {
            // The atomic step hands an index to one thread only, and a thread held up by a large
            // file leaves the rest to the others. Next_ runs past Count_, as each thread takes one
            // index too many to learn that none is left.
            for (std::size_t i; (i = Next_++) < Count_;)
                (*Work_)(i);
        } catch (...) {
            const std::lock_guard lock(Lock_);
            if (!Raised_) Raised_ = std::current_exception();
            // Makes the others stop after the index they are on; those not yet begun are never
            // called.
            Next_ = Count_;
        }
    }

    std::vector<std::thread> Threads_;
    std::mutex Lock_;
    std::condition_variable Started_, Done_;
    // Borrowed from the caller of Run, and set only while a batch is under way.
    const std::function<void(std::size_t)>* Work_ = nullptr;
    std::size_t Count_ = 0;
    std::atomic<std::size_t> Next_{0};
    std::size_t Busy_ = 0;
    uint64_t Batch_ = 0;
    bool Ending_ = false;
    std::exception_ptr Raised_;
};

// The run's row of results.csv.
std::string ResultLine(const std::string& instance, const TRunFiles& run) {
    const TRunResult& result = run.Result;
    const TRunRecord& record = run.Record;
    // Only these two have a recomputed cost. In the branches below both sides write the same
    // number of commas, so a row keeps its 13 fields whatever is absent.
    const bool checked = result.Status == TRunStatus::Valid || result.Status == TRunStatus::Invalid;
    // The solution's path is given even if that file is missing, so the row names what was looked
    // for.
    std::string line = CsvField(instance) + ',' + run.Name.Solver + ',' + run.Name.SeedText + ',' +
                       CsvField("solutions/" + instance + '/' + run.Stem + ".sol") + ',' +
                       (result.Status == TRunStatus::Valid ? "1" : "0") + ',';
    if (checked)
        line += std::to_string(result.Routes) + ',' + CostText(result.Cost);
    else
        line += ',';
    line += ',';
    if (checked && result.Stated)
        line += CostText(*result.Stated) + ',' + (result.StatedMatches ? "1" : "0");
    else
        line += ',';
    // A run without a record leaves timed_out empty; with one it is 0 or 1, and 0 also when the
    // record could not be read.
    line += ',' + record.SecondsText + ',' + record.ExitStatusText + ',' +
            (record.Recorded ? (record.TimedOut ? "1" : "0") : "") + ',' +
            CsvField(result.Problem) + '\n';
    return line;
}

} // namespace

TReport WriteReport(const std::string& folder, const TReportOptions& options) {
    const std::string manifestPath = platform::JoinPath(folder, "manifest.csv");
    const std::vector<TManifestRow> instances =
        ReadManifest(WholeFileText(manifestPath), manifestPath, TManifestColumns::Report);
    std::map<std::string, double> references;
    // Read before an output file is touched, so a bad table of references leaves an earlier report
    // as it was.
    if (!options.ReferencePath.empty()) references = ReadReferenceCosts(options.ReferencePath);
    const std::string solutions = platform::JoinPath(folder, "solutions");

    TReport report;
    // Counted first, for the progress.
    int64_t files = 0;
    if (options.Progress)
        for (const TManifestRow& instance : instances)
            for (const auto& [run, kinds] :
                 RunsIn(platform::JoinPath(solutions, instance.Instance)))
                files += kinds.first + kinds.second;

    // What a report that was ended on the way left beside its files.
    for (const char* name : {"results.csv", "summary.csv", "summary.md", "summary.tex"})
        RemoveLeftPendingFiles(platform::JoinPath(folder, name), options.Started);
    // Opened now and filled batch by batch, so that the lines of all runs need not be held in
    // memory.
    TPendingFile results(platform::JoinPath(folder, "results.csv"));
    TTextFile& out = results.File();
    out.WriteText("instance,solver,seed,file,valid,routes,cost,stated_cost,cost_matches,"
                  "wall_seconds,exit_status,timed_out,problem\n");
    std::vector<TSummaryRow> rows;
    // Stays true only if no instance has unrounded distances. One that does gives the costs of the
    // whole table decimals, so that a column has one format.
    bool wholeCosts = true;
    int64_t read = 0, shown = 0;
    TWorkers workers;
    for (const TManifestRow& instance : instances) {
        // The option wins over the manifest's name for the instance, and Nint is used when neither
        // gives a rounding.
        const TRounding rounding =
            options.Rounding.value_or(RoundingNamed(instance.Rounding).value_or(TRounding::Nint));
        wholeCosts = wholeCosts && rounding != TRounding::None;
        // One instance at a time: the memory stays that of one.
        const TCvrpInstance model = ManifestsInstance(folder, instance);
        const TSolutionFor numbering = SolutionFor(model);
        const std::string runsFolder = platform::JoinPath(solutions, instance.Instance);
        // Outlives the batches, since a solver's runs on this instance may be spread over several
        // of them.
        std::map<std::string, TSolverRuns> solvers;
        const std::map<TRunName, std::pair<bool, bool>> listed = RunsIn(runsFolder);
        std::vector<TRunFiles> chunk;
        chunk.reserve(RunsAtOnce);
        // The inner loop moves `at` on: 600 runs make batches of 256, 256 and 88.
        for (auto at = listed.begin(); at != listed.end();) {
            chunk.clear();
            for (; at != listed.end() && chunk.size() < RunsAtOnce; ++at) {
                TRunFiles run;
                run.Name = at->first;
                run.Stem = at->first.Solver + '-' + at->first.SeedText;
                std::tie(run.HasSolution, run.HasRecord) = at->second;
                chunk.push_back(std::move(run));
            }
            // The files are read and checked side by side; their rows are
            // written in the runs' order.
            workers.Run(chunk.size(), [&](std::size_t i) {
                // An index touches its own element only and the vector keeps its size during Run,
                // so no lock is needed.
                TRunFiles& run = chunk[i];
                if (run.HasRecord)
                    run.Record = ReadRunRecord(platform::JoinPath(runsFolder, run.Stem + ".run"));
                if (run.HasSolution)
                    run.Result = CheckRun(model, numbering, rounding,
                                          platform::JoinPath(runsFolder, run.Stem + ".sol"));
                else
                    run.Result.Problem = "no solution file";
            });
            // Run has returned, so the counts, the sums and the output are used by this thread
            // alone.
            for (const TRunFiles& run : chunk) {
                const TRunResult& result = run.Result;
                const TRunRecord& record = run.Record;
                TSolverRuns& runs = solvers[run.Name.Solver];
                ++runs.Runs;
                ++report.Counts.Runs;
                switch (result.Status) {
                case TRunStatus::Valid:
                    ++report.Counts.Valid;
                    runs.Costs.push_back(result.Cost);
                    // Times of runs that are not valid stay out of the mean, so a solver gains
                    // nothing by failing fast.
                    if (record.Seconds) runs.Seconds.push_back(*record.Seconds);
                    break;
                case TRunStatus::Missing:
                    ++report.Counts.Missing;
                    break;
                case TRunStatus::Unreadable:
                    ++report.Counts.Unreadable;
                    break;
                case TRunStatus::Invalid:
                    ++report.Counts.Invalid;
                    break;
                }
                out.WriteText(ResultLine(instance.Instance, run));
                // The flags add as 0 or 1, so a run with both files counts two, as in the total
                // above.
                read += run.HasSolution + run.HasRecord;
            }
            if (options.Progress && read - shown >= ProgressEvery) {
                options.Progress(read, files);
                shown = read;
            }
        }
        // With a file of references, an instance it does not list has no gaps.
        std::optional<double> reference;
        if (const auto given = references.find(instance.Instance); given != references.end())
            reference = given->second;
        // Without a path there are no references, so `reference` is unset and the best valid cost
        // takes its place. An instance without runs adds no rows to the tables.
        std::vector<TSummaryRow> instanceRows =
            InstanceRows(instance.Instance, solvers, reference, options.ReferencePath.empty());
        rows.insert(rows.end(), std::make_move_iterator(instanceRows.begin()),
                    std::make_move_iterator(instanceRows.end()));
    }
    report.Counts.Files = read;
    // The last batch may fall short of ProgressEvery; this call reports what is left and is
    // skipped if nothing is.
    if (options.Progress && read > shown) options.Progress(read, files);

    // Must come before the next line, which moves the rows away.
    std::vector<TSummaryRow> means = MeanRows(rows);
    std::vector<TSummaryRow> all = std::move(rows);
    all.insert(all.end(), std::make_move_iterator(means.begin()),
               std::make_move_iterator(means.end()));
    // Made only here, as wholeCosts is settled once the last instance has been seen.
    const TCellTexts texts(options.Decimals, wholeCosts);
    report.Markdown = MarkdownTable(all, texts);

    TPendingFile csv(platform::JoinPath(folder, "summary.csv"));
    WriteSummaryCsv(csv.File(), all, texts);
    TPendingFile markdown(platform::JoinPath(folder, "summary.md"));
    markdown.File().WriteText(report.Markdown);
    TPendingFile tex(platform::JoinPath(folder, "summary.tex"));
    tex.File().WriteText(TexTable(all, texts));
    // An exception in building or writing one of the tables comes before this line, so it does not
    // leave a new results.csv beside old summaries.
    results.PutInPlace();
    csv.PutInPlace();
    markdown.PutInPlace();
    tex.PutInPlace();
    return report;
}

std::string ReportLine(const TReportCounts& counts) {
    std::string line = std::to_string(counts.Runs) + (counts.Runs == 1 ? " run, " : " runs, ") +
                       std::to_string(counts.Valid) + " valid";
    // Kinds with no runs are left out, so a clean suite reads "40 runs, 40 valid: see
    // results.csv".
    if (counts.Missing > 0) line += ", " + std::to_string(counts.Missing) + " missing";
    if (counts.Unreadable > 0) line += ", " + std::to_string(counts.Unreadable) + " unreadable";
    if (counts.Invalid > 0) line += ", " + std::to_string(counts.Invalid) + " not valid";
    return line + ": see results.csv";
}

std::string FixedText(double value, int32_t decimals) {
    // Room for the largest double, which has 309 digits before the point: with a sign and the
    // point that leaves 89 for decimals.
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string result(text, written.ptr);
    // Drops the sign when no other digit than 0 is left: -0.001 with two decimals is written as
    // -0.00 and becomes 0.00, while -0.01 keeps its sign.
    if (result.starts_with('-') && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);
    return result;
}

// Goes through the source once and adds to a new string, so the backslashes and braces it writes
// are not escaped again.
std::string TexText(std::string_view text) {
    std::string written;
    for (char c : text) {
        switch (c) {
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
            written += '\\';
            written += c;
            break;
        case '~':
            // A backslash before a tilde or a caret would make an accent over the next letter, so
            // these are written as commands. The empty braces end the command's name and keep a
            // space after it.
            written += "\\textasciitilde{}";
            break;
        case '^':
            written += "\\textasciicircum{}";
            break;
        case '\\':
            // Two backslashes would be a line break in TeX, and in a table the end of the row.
            written += "\\textbackslash{}";
            break;
        default:
            written += c;
        }
    }
    return written;
}

std::string MarkdownText(std::string_view text) {
    std::string written;
    for (char c : text) {
        // An unescaped bar would end the cell and shift the columns after it; the other characters
        // could start emphasis or code, and the backslash could escape what follows. A name such
        // as a_b|c becomes a\_b\|c.
        if (c == '|' || c == '\\' || c == '*' || c == '_' || c == '`') written += '\\';
        written += c;
    }
    return written;
}

} // namespace geninst
