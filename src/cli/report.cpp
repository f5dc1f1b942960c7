/*
 * Has WriteReport check a suite's runs, then prints its Markdown table and a line of counts. Run
 * first turns the arguments into TReportOptions, refusing empty paths before the report starts.
 * The exit status keeps two cases apart: Failed means the report was made but not all runs are
 * valid, NotChecked that there is no report to rely on.
 */
#include "cli/report.h"

#include "cli/integerargument.h"
#include "cli/output.h"
#include "cli/roundingargument.h"
#include "experiments/runreport.h"
#include "platform/commandline.h"
#include "platform/file.h"

#include <string>

namespace geninst::cli {

namespace {

// Below this many files the report ends before a progress line would help.
constexpr int64_t FilesForProgress = 300;

constexpr TArgument Dir{.Name = "DIR",
                        .ValueName = "",
                        .Description = "the suite's folder: manifest.csv and solutions/",
                        .Kind = TArgumentKind::Positional,
                        .Required = true};
constexpr TArgument Reference{
    .Name = "--reference",
    .ValueName = "FILE",
    .Description = "the costs to measure gaps against, a CSV file with the columns instance and "
                   "cost (best-known values); by default the best valid cost of any solver"};
// Shares its choices with RoundingArgument but not its default, which is why this command has an
// argument of its own.
constexpr TArgument Rounding{.Name = "--rounding",
                             .ValueName = "RULE",
                             .Description = "an arc's cost, in place of the manifest's rounding",
                             .Choices = rounding_text::KeptChoices.Chars};
constexpr TArgument Decimals{
    .Name = "--decimals",
    .ValueName = "N",
    .Description = "the digits after the point of means, deviations, gaps and times (2 by "
                   "default), and of costs under none"};

constexpr TArgument ReportArguments[] = {Dir, Reference, Rounding, Decimals};

constexpr int32_t MostDecimals = 12;

class TReportCommand : public TCommand {
public:
    TArguments Arguments() const override { return ReportArguments; }
    bool WorksInProgramFolder() const override { return false; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const std::string& folderText = given.Value(Dir);
        if (folderText.empty()) throw TUsageError{"DIR is empty"};
        TReportOptions options;
        options.Started = host.Started();
        // Set only when the option is given, so that the manifest's rounding holds otherwise;
        // RoundingValue would fall back to nint instead.
        if (given.Given(Rounding)) options.Rounding = RoundingNamed(given.Value(Rounding));
        if (given.Given(Decimals))
            options.Decimals = IntegerValue(given, Decimals, 0, MostDecimals);
        if (given.Given(Reference)) {
            // The parser accepts "--reference=" with nothing after it, so the empty value has to
            // be caught here.
            if (given.Value(Reference).empty()) throw TUsageError{"--reference is empty"};
            options.ReferencePath = given.Value(Reference);
        }
        TOutputText& err = host.Err();
        bool progressShown = false;
        // The progress line rewrites itself with a carriage return, which makes sense on a
        // terminal but would fill a redirected log with fragments.
        if (err.IsTerminal())
            options.Progress = [&err, &progressShown](int64_t done, int64_t total) {
                // Leaves before progressShown is set, so a suite of 300 files or fewer shows
                // nothing and has nothing to wipe afterwards.
                if (total <= FilesForProgress) return;
                err << "\rreading the solutions: " << done << " of " << total << " files";
                err.Flush();
                progressShown = true;
            };
        const std::string folder = platform::NormalPath(AbsolutePath(folderText));
        const TReport report = WriteReport(folder, options);
        if (progressShown) {
            // Wipes the progress line: its fixed words take 33 columns, so 64 spaces cover two
            // counts of up to 15 digits each. The last carriage return lets the next text start at
            // the left edge.
            err << '\r' << std::string(64, ' ') << '\r';
            err.Flush();
        }
        host.Out() << report.Markdown << '\n' << ReportLine(report.Counts) << '\n';
        // The table is printed in both cases; the status only tells a script whether all the runs
        // were valid.
        return report.Counts.AllValid() ? Done : Failed;
    }

    // A manifest or a reference that cannot be read, or a report that
    // cannot be written: nothing was reported.
    int OnFailure(const TFailure& /*failure*/, const std::string& /*hint*/,
                  const TGivenArguments& /*given*/, TOutput /*output*/) override {
        // Failed is kept for a report that was made and found a run that is not valid.
        return NotChecked;
    }

    // 1 would say a run is not valid.
    int UnwrittenStatus() const override { return NotChecked; }
};

} // namespace

std::unique_ptr<TCommand> NewReportCommand() {
    return std::make_unique<TReportCommand>();
}

} // namespace geninst::cli
