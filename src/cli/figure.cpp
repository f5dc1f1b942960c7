/*
 * Draws the chosen instance, and optionally a solution's routes over it, by writing a gnuplot
 * script and having gnuplot make the PDF, SVG and PNG files asked for. Run first turns the
 * arguments into checked values, then takes the plot lock, makes the instance and lets FigureOf
 * gather the title, subtitle and routes. It opens one pending file per format, writes the script
 * that names those files, and runs gnuplot in the tmp folder. The results get their final names
 * only after GnuplotProblem finds nothing wrong. Malformed arguments leave as TUsageError, while
 * gnuplot's troubles are said on standard error and return Failed.
 */
#include "cli/figure.h"

#include "base/failures.h"
#include "cli/checkreport.h"
#include "cli/instancechoice.h"
#include "cli/output.h"
#include "cli/plotoutput.h"
#include "cli/roundingargument.h"
#include "cli/shownpath.h"
#include "instance/presets.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/gnuplotsearch.h"
#include "platform/programstart.h"
#include "plot/figurescript.h"
#include "textfiles/pendingfile.h"
#include "textfiles/textfile.h"
#include "vrplib/checker.h"
#include "vrplib/solutionfile.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace geninst::cli {

namespace {

// Splits at the commas and keeps the user's order, which later decides the order in which files
// are made and their paths printed.
std::vector<TFigureFormat> FormatsNamed(const std::string& list) {
    std::vector<TFigureFormat> formats;
    // The bound includes the end of the list so that an empty last name is seen: "pdf," gives
    // "pdf", then begin is 4, equal to the size, and the empty name is refused below. An empty
    // list is refused the same way.
    for (std::size_t begin = 0; begin <= list.size();) {
        std::size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(begin, end - begin);
        begin = end + 1;
        bool known = false;
        for (TFigureFormat format : {TFigureFormat::Pdf, TFigureFormat::Svg, TFigureFormat::Png})
            if (name == FigureFormatName(format)) {
                known = true;
                // A format named twice would make two pending files for one and the same final
                // path.
                if (std::find(formats.begin(), formats.end(), format) != formats.end())
                    throw TUsageError{"--format names " + name + " twice"};
                formats.push_back(format);
            }
        if (!known)
            throw TUsageError{"--format takes pdf, svg and png separated by commas, such as "
                              "pdf,png, not '" +
                              list + "'"};
    }
    return formats;
}

// "W,H" in pixels.
std::pair<int32_t, int32_t> SizeNamed(const std::string& text) {
    // Zero is below the least size allowed, and from_chars leaves a number untouched when it
    // cannot read it or it overflows. "1600," and a height too large for 32 bits thus both fail
    // the range check, without a look at the second error code.
    int32_t width = 0, height = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, width);
    // The test for the end comes before the comma is read, so "1600" alone does not read past the
    // text. Comparing the second pointer with the end refuses anything after the height, such as
    // "1600,1200px".
    const bool read = first.ec == std::errc() && first.ptr < end && *first.ptr == ',' &&
                      std::from_chars(first.ptr + 1, end, height).ptr == end;
    if (!read || width < 100 || height < 100 || width > 20000 || height > 20000)
        throw TUsageError{"--size takes the PNG's width and height in pixels, each from 100 to "
                          "20000, such as 1600,1200, not '" +
                          text + "'"};
    return {width, height};
}

// "W,H" as printed, each a number with its unit, in or cm; in points.
std::pair<double, double> PrintSizeNamed(const std::string& text) {
    // Gives one length in points, or nothing when the unit is missing, the number is malformed or
    // it is out of range; the caller turns any of these into the one usage message.
    const auto length = [](std::string_view part) -> std::optional<double> {
        const bool cm = part.ends_with("cm");
        if (!cm && !part.ends_with("in")) return std::nullopt;
        part.remove_suffix(2);
        // Digits with one point at most: no sign, exponent, "inf" or blank.
        const std::size_t point = part.find('.');
        if (part.empty() || part == "." ||
            part.find_first_not_of("0123456789.") != std::string_view::npos ||
            (point != std::string_view::npos &&
             part.find('.', point + 1) != std::string_view::npos))
            return std::nullopt;
        double value = 0;
        // The result needs no check: the characters are vetted above, and a number too large for a
        // double leaves the value at 0, which the bounds refuse.
        std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::fixed);
        // From 1 to 20 inches, the bounds in the unit given.
        if (cm ? value < 2.54 || value > 50.8 : value < 1 || value > 20) return std::nullopt;
        // There are 72 points to the inch: 3.5in gives 252, and 8.9cm gives 8.9 / 2.54 * 72, about
        // 252.3.
        return cm ? value / 2.54 * 72 : value * 72;
    };
    // Splits at the first comma only; a further one ends up in the height's part, where the check
    // of the characters refuses it.
    const std::size_t comma = text.find(',');
    const std::optional<double> width =
        comma == std::string::npos ? std::nullopt : length(std::string_view(text).substr(0, comma));
    const std::optional<double> height = comma == std::string::npos
                                             ? std::nullopt
                                             : length(std::string_view(text).substr(comma + 1));
    if (!width || !height)
        throw TUsageError{
            "--print-size takes the PDF's and the SVG's width and height with a unit, "
            "in or cm, each from 1 to 20 in (2.54 to 50.8 cm), such as 3.5in,3.5in "
            "or 8.9cm,8.9cm, not '" +
            text + "'"};
    return {*width, *height};
}

// A title or subtitle goes on one line.
void RequireOneLine(const std::string& text, const char* name) {
    // Refuses tabs and other control characters along with line ends. Without the cast, the bytes
    // of UTF-8 letters would be negative where char is signed, and accented text would be refused.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; }))
        throw TUsageError{std::string(name) + " takes one line of text"};
}

// What went wrong with gnuplot, said for the user; empty when nothing did.
std::string GnuplotProblem(const TGnuplotSearch& search, const std::string& gnuplot,
                           const std::string& script, const TProgramRun& run) {
    // The order of the tests matters: when no gnuplot was found, the run is a default one that
    // says nothing, and the exit status means something only once the program has started.
    if (search.Found.empty()) return NoGnuplotText(search);
    if (!run.Started)
        return "gnuplot " + ShownPath(gnuplot) + " could not be started (" + run.Failure +
               "), so no figure was written: check the gnuplot installation";
    // Exit statuses 10 to 12 are read as a TFigureFormat's number plus 10, for a format whose
    // terminal gnuplot lacks: 11 stands for the format numbered 1. The enum's numbering and the
    // statuses the script ends with must therefore stay in step.
    const int format = run.ExitStatus - 10;
    if (format >= 0 && format <= 2) {
        const auto missing = static_cast<TFigureFormat>(format);
        return "the gnuplot " + ShownPath(gnuplot) + " has no " +
               std::string(FigureTerminal(missing)) + " terminal for the " +
               std::string(FigureFormatName(missing)) +
               " file, so no figure was written: install a gnuplot built with cairo (Debian: "
               "gnuplot-nox or gnuplot-qt), or leave " +
               std::string(FigureFormatName(missing)) + " out of --format";
    }
    if (run.ExitStatus != 0)
        return "gnuplot failed on " + ShownPath(script) + " (exit status " +
               std::to_string(run.ExitStatus) +
               "; its messages are above), so no figure was written: check the gnuplot "
               "installation";
    return {};
}

// The command's host, without the count of the points beyond +-300 that
// the instance's making tells: the figure's frame follows the outermost
// circle, so those points are drawn like the others.
class TFigureHost : public THost {
public:
    explicit TFigureHost(THost& host) : Host_(host) {}
    std::string ProgramFolder() const override { return Host_.ProgramFolder(); }
    TLocalDateTime Now() const override { return Host_.Now(); }
    const TRegionalSettings& RegionalSettings() const override { return Host_.RegionalSettings(); }
    void ShowMessage(const std::string&) override {}
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override {
        return Host_.StartProgram(program, parameter, workingFolder);
    }

private:
    // Borrowed, so the wrapped host must outlive this one; in Run both last for the whole call.
    THost& Host_;
};

constexpr TArgument Sol{
    .Name = "--sol",
    .ValueName = "FILE",
    .Description = "draw the routes of this solution (CVRPLIB routes or a TSPLIB tour), each in "
                   "a colour of its own, with their number and total cost under --rounding"};
// The defaults told here and in the sizes' descriptions are only text; the values that take effect
// are the literals given to ValueOr in Run, so change both together.
constexpr TArgument Format{
    .Name = "--format",
    .ValueName = "LIST",
    .Description = "the files to write: pdf, svg and png, separated by commas (default pdf,png)"};
constexpr TArgument Output{
    .Name = "--output",
    .ValueName = "PREFIX",
    .Description = "write PREFIX.pdf, PREFIX.svg, PREFIX.png (folders made as needed; default "
                   "DIR/tmp/figure)"};
constexpr TArgument Title{.Name = "--title",
                          .ValueName = "TEXT",
                          .Description = "the title (default: the preset, A and B, or an instance "
                                         "file's NAME); \"\" for none"};
constexpr TArgument Subtitle{
    .Name = "--subtitle",
    .ValueName = "TEXT",
    .Description = "the line under the title (default: with --sol, the routes and their cost); "
                   "\"\" for none",
    .Excludes = "--no-subtitle"};
constexpr TArgument NoSubtitle{.Name = "--no-subtitle",
                               .ValueName = "",
                               .Description = "no line under the title",
                               .Kind = TArgumentKind::Flag};
constexpr TArgument Size{.Name = "--size",
                         .ValueName = "W,H",
                         .Description = "the PNG's width and height in pixels (default 1600,1600)"};
constexpr TArgument PrintSize{
    .Name = "--print-size",
    .ValueName = "W,H",
    .Description = "the PDF's and the SVG's printed width and height, each with its unit, in or "
                   "cm, from 1 to 20 in (default 3.5in,3.5in: a column of a paper); the PNG is "
                   "the same figure at its pixels"};

// The usage line follows this order. UsageOf in the help puts two options that exclude each other
// in one pair of brackets only when they are neighbours, so NoSubtitle has to stay right after
// Subtitle.
constexpr TArgument FigureArguments[] = {
    PresetOrFileArgument,
    AArgument,
    BArgument,
    Sol,
    RoundingArgument,
    Format,
    Output,
    Title,
    Subtitle,
    NoSubtitle,
    Size,
    PrintSize,
};

// The value given, or `otherwise`.
inline std::string ValueOr(const TGivenArguments& given, const TArgument& key,
                           const char* otherwise) {
    return given.Given(key) ? given.Value(key) : otherwise;
}

class TFigureCommand : public TCommand {
public:
    TArguments Arguments() const override { return FigureArguments; }
    // The help reads this limit to tell users how many points the command takes, and Run hands the
    // same one to InstanceOrFileChoice.
    int32_t PointLimit() const override { return MaxFamilyPoints; }
    int Run(TCommandLineHost& host, const TGivenArguments& given) override;
};

// Fills in what is drawn and said; Run adds the sizes and the files afterwards. A solution that
// cannot be read ends the command here, before any folder, output file or script is made.
TFigure FigureOf(const TGivenArguments& given, const TInstanceChoice& choice,
                 const TCvrpInstance& instance) {
    TFigure figure;
    // The figure only points to the instance, so the caller must keep the instance alive until the
    // script has been made from it.
    figure.Instance = &instance;
    // Only an instance of the family has circles; one from another source gets 0, whatever the
    // choice holds for B.
    figure.Circles = instance.Family ? choice.B : 0;
    if (given.Given(Title)) {
        figure.Title = given.Value(Title);
    } else if (!instance.Family) {
        // A file without a NAME is titled by its file name. When the path has no folder,
        // find_last_of gives npos, and adding 1 wraps to 0, so the whole path is taken.
        figure.Title = instance.Name.empty()
                           ? choice.File.substr(choice.File.find_last_of(platform::FolderEnds) + 1)
                           : instance.Name;
    } else {
        const std::string ab =
            "A = " + std::to_string(choice.A) + ", B = " + std::to_string(choice.B);
        // Presets count from 1 in the choice, and 0 means that A and B were given by themselves:
        // preset 1 is Presets[0], shown as its name followed by "(A = ..., B = ...)".
        figure.Title =
            choice.Preset > 0 ? std::string(Presets[choice.Preset - 1].Name) + " (" + ab + ")" : ab;
    }
    if (given.Given(Sol)) {
        // Read as check reads it; a solution that does not read draws nothing.
        const std::string& path = given.Value(Sol);
        const TCvrpSolution solution = ReadCvrpSolution(path, SolutionFor(instance));
        RequireReadable(solution, path);
        for (const TSolutionRoute& route : solution.Routes)
            figure.Routes.push_back(route.Customers);
        // The cost as check gives it, under the rounding it names.
        const TRounding rounding = RoundingValue(given);
        const double cost = CheckSolution(instance, solution, rounding).Total;
        const std::string_view unit = RoundingUnit(rounding);
        const std::size_t routes = figure.Routes.size();
        // Reads as "3 routes, cost C (R, U)", with the rounding's name R and its unit U; a single
        // route gives "1 route", and an empty unit drops its comma too.
        figure.Subtitle = std::to_string(routes) + (routes == 1 ? " route" : " routes") +
                          ", cost " + DistanceText(cost, rounding) + " (" +
                          std::string(RoundingName(rounding)) +
                          (unit.empty() ? "" : ", " + std::string(unit)) + ")";
    }
    // Comes after the solution's part so that the user's text replaces the line about routes and
    // cost, while the routes themselves are still drawn. The flag comes last and clears either.
    if (given.Given(Subtitle)) figure.Subtitle = given.Value(Subtitle);
    if (given.Flag(NoSubtitle)) figure.Subtitle.clear();
    return figure;
}

int TFigureCommand::Run(TCommandLineHost& host, const TGivenArguments& given) {
    // The arguments are all checked before the lock is taken, so wrong usage neither waits on
    // another plot nor touches a file.
    const TInstanceChoice choice = InstanceOrFileChoice(given, PointLimit());
    const std::vector<TFigureFormat> formats = FormatsNamed(ValueOr(given, Format, "pdf,png"));
    const auto [width, height] = SizeNamed(ValueOr(given, Size, "1600,1600"));
    const auto [printWidth, printHeight] = PrintSizeNamed(ValueOr(given, PrintSize, "3.5in,3.5in"));
    RequireOneLine(given.Value(Title), Title.Name);
    RequireOneLine(given.Value(Subtitle), Subtitle.Name);
    const std::string tmp = platform::TProgramFolder(host.ProgramFolder()).Tmp();
    // File names are joined straight onto tmp, here and for the script, so this relies on Tmp()
    // ending in a separator.
    const std::string prefix = given.Given(Output) ? OutputPrefix(given, Output) : tmp + "figure";
    // The script names the files in quotes, which cannot hold a line end.
    if (!GnuplotCanQuote(prefix)) {
        // A line end in the user's own prefix is wrong usage; in the default prefix it comes from
        // the program folder, so it is reported as a failure of that path instead.
        if (given.Given(Output))
            throw TUsageError{"--output takes a path without a line end, which gnuplot cannot "
                              "take in a file name, not '" +
                              prefix + "'"};
        throw TUnsafePathError({tmp, 0, {}});
    }

    // Held until Run returns. The script has one fixed name in tmp, so without the lock a second
    // run could overwrite it before gnuplot has read it.
    const auto lock = LockPlots(host);
    if (!lock) return Failed;
    TFigureHost withoutRangeMessages(host);
    const TCvrpInstance instance = ChosenInstance(withoutRangeMessages, choice);
    TFigure figure = FigureOf(given, choice, instance);
    figure.PngWidth = width;
    figure.PngHeight = height;
    figure.PrintWidth = printWidth;
    figure.PrintHeight = printHeight;
    // gnuplot draws each file under a name of its own, put in place once all are whole.
    MakeFoldersFor(prefix);
    // Each made new here, so that gnuplot writes into a file of ours and
    // never through a link that someone put in its way.
    std::vector<std::unique_ptr<TPendingFile>> pending;
    // Keeps pending, figure.Files and formats in the same order; the last loop pairs pending[i]
    // with formats[i] by index.
    for (TFigureFormat format : formats) {
        const std::string path = prefix + "." + std::string(FigureFormatName(format));
        pending.push_back(std::make_unique<TPendingFile>(path));
        pending.back()->LeaveToAnotherWriter();
        // The script gets the pending file's path, not the final one, so an earlier figure of that
        // name stays as it is while gnuplot draws.
        figure.Files.push_back({format, pending.back()->Path()});
    }
    TTextFile script;
    script.OpenForWriting(tmp + "figure.gp");
    script.WriteText(FigureScript(figure));
    // Closed before gnuplot starts, since gnuplot opens the script by name and must find all of
    // its text there.
    script.Close();

    // Found as the front end finds it; its console program draws the files.
    const TGnuplotSearch search = FindGnuplot();
    const std::string gnuplot = ConsoleGnuplot(search.Found);
    host.Output().Flush(); // before gnuplot's messages
    // gnuplot runs inside tmp, so the script's bare name is enough. With no program to run, the
    // default result stands in, and GnuplotProblem names the failed search before looking at it.
    const TProgramRun run = gnuplot.empty() ? TProgramRun{} : RunAndWait(gnuplot, "figure.gp", tmp);
    if (const std::string problem = GnuplotProblem(search, gnuplot, tmp + "figure.gp", run);
        !problem.empty()) {
        SayProblem(host.Err(), problem);
        return Failed;
    }
    // Reached only after gnuplot ended with status 0, so a failed drawing replaces no figure. Each
    // path is printed after its file is in place, so a path on standard output names a finished
    // file.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        pending[i]->PutInPlace();
        PrintPath(host.Out(), prefix + "." + std::string(FigureFormatName(formats[i])));
    }
    return Done;
}

} // namespace

// The help makes commands merely to ask for their point limit, so making one should stay free of
// work and side effects; those belong in Run.
std::unique_ptr<TCommand> NewFigureCommand() {
    return std::make_unique<TFigureCommand>();
}

} // namespace geninst::cli
