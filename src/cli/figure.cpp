#include "cli/figure.h"

#include "cli/instancechoice.h"
#include "cli/output.h"
#include "cli/plotoutput.h"
#include "cli/shownpath.h"
#include "instance/presets.h"
#include "platform/gnuplotsearch.h"
#include "platform/programstart.h"
#include "plot/figurescript.h"
#include "textfiles/partfile.h"
#include "textfiles/textfile.h"
#include "vrplib/checker.h"
#include "vrplib/solutionfile.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace geninst::cli {

namespace {

std::vector<TFigureFormat> FormatsNamed(const std::string& list) {
    std::vector<TFigureFormat> formats;
    for (std::size_t begin = 0; begin <= list.size();) {
        std::size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(begin, end - begin);
        begin = end + 1;
        bool known = false;
        for (TFigureFormat format : {TFigureFormat::Pdf, TFigureFormat::Svg, TFigureFormat::Png})
            if (name == FigureFormatName(format)) {
                known = true;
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
    int32_t width = 0, height = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, width);
    const bool read = first.ec == std::errc() && first.ptr < end && *first.ptr == ',' &&
                      std::from_chars(first.ptr + 1, end, height).ptr == end;
    if (!read || width < 100 || height < 100 || width > 20000 || height > 20000)
        throw TUsageError{"--size takes the PNG's width and height in pixels, each from 100 to "
                          "20000, such as 1600,1200, not '" +
                          text + "'"};
    return {width, height};
}

// What went wrong with gnuplot, said for the user; empty when nothing did.
std::string GnuplotProblem(const TGnuplotSearch& search, const std::string& gnuplot,
                           const std::string& script, const TProgramRun& run) {
    if (search.Found.empty()) return NoGnuplotText(search);
    if (!run.Started)
        return "gnuplot " + ShownPath(gnuplot) + " could not be started (" + run.Failure +
               "), so no figure was written: check the gnuplot installation";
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

// The command's host, without the message "error" that the point set
// shows for a coordinate beyond +-300: the figure's frame follows the
// outermost circle, so those points are drawn like the others.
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
    THost& Host_;
};

constexpr TArgument FigureArguments[] = {
    PresetNameArgument,
    AArgument,
    BArgument,
    {.Name = "--sol",
     .ValueName = "FILE",
     .Description = "draw the routes of this solution (CVRPLIB routes or a TSPLIB tour), each in "
                    "a colour of its own, with their number and total cost (nint)"},
    {.Name = "--format",
     .ValueName = "LIST",
     .Description = "the files to write: pdf, svg and png, separated by commas (default pdf,png)"},
    {.Name = "--output",
     .ValueName = "PREFIX",
     .Description = "write PREFIX.pdf, PREFIX.svg, PREFIX.png (folders made as needed; default "
                    "DIR/tmp/figure)"},
    {.Name = "--title",
     .ValueName = "TEXT",
     .Description = "the title (default: the preset, A and B)"},
    {.Name = "--size",
     .ValueName = "W,H",
     .Description = "the PNG's width and height in pixels (default 1600,1600)"},
};

// The value given, or `otherwise`.
std::string ValueOr(const TGivenArguments& given, const char* name, const char* otherwise) {
    return given.Given(name) ? given.Value(name) : otherwise;
}

class TFigureCommand : public TCommand {
public:
    TArguments Arguments() const override { return FigureArguments; }
    int Run(TCommandLineHost& host, const TGivenArguments& given) override;
};

TFigure FigureOf(const TGivenArguments& given, const TInstanceChoice& choice,
                 const TPointTable& table) {
    TFigure figure;
    figure.Table = &table;
    figure.Circles = choice.B;
    figure.Title = given.Value("--title");
    if (figure.Title.empty()) {
        const std::string ab =
            "A = " + std::to_string(choice.A) + ", B = " + std::to_string(choice.B);
        figure.Title =
            choice.Preset > 0 ? std::string(Presets[choice.Preset - 1].Name) + " (" + ab + ")" : ab;
    }
    if (given.Given("--sol")) {
        // Read as check reads it; a solution that does not read draws nothing.
        const std::string& path = given.Value("--sol");
        const TCvrpSolution solution = ReadCvrpSolution(path, choice.A, choice.B);
        RequireReadable(solution, path);
        for (const TSolutionRoute& route : solution.Routes)
            figure.Routes.push_back(route.Customers);
        const double cost = CheckSolution(table, solution, INT32_MAX, TRounding::Nint).Total;
        const std::size_t routes = figure.Routes.size();
        figure.Subtitle = std::to_string(routes) + (routes == 1 ? " route" : " routes") +
                          ", cost " + CostText(cost);
    }
    return figure;
}

int TFigureCommand::Run(TCommandLineHost& host, const TGivenArguments& given) {
    const TInstanceChoice choice = InstanceChoice(given, false);
    const std::vector<TFigureFormat> formats = FormatsNamed(ValueOr(given, "--format", "pdf,png"));
    const auto [width, height] = SizeNamed(ValueOr(given, "--size", "1600,1600"));
    const std::string& title = given.Value("--title");
    if (std::any_of(title.begin(), title.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; }))
        throw TUsageError{"--title takes one line of text"};
    const std::string tmp = host.ProgramFolder() + "tmp" + PathSeparator;
    const std::string prefix = given.Given("--output") ? OutputPrefix(given) : tmp + "figure";

    const TPlotLock lock = LockPlots(host);
    TPointTable table;
    TFigureHost withoutRangeMessages(host);
    GenerateInstancePoints(withoutRangeMessages, table, choice.A, choice.B);
    TFigure figure = FigureOf(given, choice, table);
    figure.PngWidth = width;
    figure.PngHeight = height;
    // gnuplot draws each file under a name of its own, put in place once all are whole.
    std::error_code ignored; // a folder that could not be made fails gnuplot's output
    std::filesystem::create_directories(
        std::filesystem::path(std::u8string(prefix.begin(), prefix.end())).parent_path(), ignored);
    std::vector<std::unique_ptr<TPartFile>> pending;
    for (TFigureFormat format : formats) {
        const std::string path = prefix + "." + std::string(FigureFormatName(format));
        pending.push_back(std::make_unique<TPartFile>(path + ".part"));
        figure.Files.push_back({format, pending.back()->Path()});
    }
    TTextFile script;
    script.OpenForWriting(tmp + "figure.gp");
    script.WriteText(FigureScript(figure));
    script.Close();

    // Found as the front end finds it; its console program draws the files.
    const TGnuplotSearch search = FindGnuplot();
    const std::string gnuplot = ConsoleGnuplot(search.Found);
    host.Output().Flush(); // before gnuplot's messages
    const TProgramRun run = gnuplot.empty() ? TProgramRun{} : RunAndWait(gnuplot, "figure.gp", tmp);
    if (const std::string problem = GnuplotProblem(search, gnuplot, tmp + "figure.gp", run);
        !problem.empty()) {
        SayProblem(host.Err(), problem);
        return Failed;
    }
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::string path = prefix + "." + std::string(FigureFormatName(formats[i]));
        pending[i]->PutInPlace(path);
        PrintPath(host.Out(), path);
    }
    return Done;
}

} // namespace

std::unique_ptr<TCommand> NewFigureCommand() {
    return std::make_unique<TFigureCommand>();
}

} // namespace geninst::cli
