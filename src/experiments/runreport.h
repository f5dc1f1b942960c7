// The report of a suite's runs: every solution under DIR/solutions/ read
// and checked against its instance, one row per run in DIR/results.csv, and
// the table of a paper (runs, valid runs, best, mean, standard deviation,
// gaps, time per instance and solver) in DIR/summary.csv, .md and .tex.
#pragma once

#include "platform/file.h"
#include "platform/host.h"
#include "vrplib/roundings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

struct TReportOptions {
    std::optional<TRounding> Rounding; // in place of each instance's own
    std::string ReferencePath;         // empty: the best valid cost of any solver
    int32_t Decimals = 2;
    // When the command started: the new files that a report ended on the
    // way left beside its files, written before, are removed.
    platform::TFileTime Started = {};
    // Called now and then while the solutions are read, with the files read
    // and all there are.
    std::function<void(int64_t done, int64_t total)> Progress = {};
};

struct TReportCounts {
    int64_t Runs = 0, Valid = 0, Missing = 0, Unreadable = 0, Invalid = 0;
    // The files of solutions and of runs found.
    int64_t Files = 0;

    bool AllValid() const { return Valid == Runs; }
};

struct TReport {
    TReportCounts Counts;
    std::string Markdown; // what summary.md holds
};

// A run is a solution DIR/solutions/<instance>/<NAME>-<seed>.sol, a
// `<NAME>-<seed>.run` beside it, or both; a run without its solution is
// missing. Each run is checked against its instance's file, once the file
// is the one the manifest's SHA-256 gives. Raises TExperimentFileError for a
// manifest or a reference file that does not read or an instance file that
// differs from its digest, the instance reader's failures, and the text
// layer's failures for files that cannot be read or written; a solution
// that does not read is the run's problem.
TReport WriteReport(const std::string& folder, const TReportOptions& options);

// "40 runs, 38 valid, 1 missing, 1 not valid: see results.csv"
std::string ReportLine(const TReportCounts& counts);

// `value` with `decimals` digits after the point, never "-0.00".
std::string FixedText(double value, int32_t decimals);
// `text` for a TeX document: its special characters written as TeX takes
// them.
std::string TexText(std::string_view text);
// `text` for a Markdown table's cell.
std::string MarkdownText(std::string_view text);

} // namespace geninst
