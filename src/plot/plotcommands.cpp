#include "plot/plotcommands.h"

#include "base/failures.h"
#include "instance/pointset.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "plot/plotscript.h"
#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <algorithm>

namespace geninst {

namespace {

struct TPlotPaths {
    std::string GnuplotFolder;
    std::string TmpFolder;
    std::string TmpFolderText; // as the script names it
};

std::string WithForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The tmp folder goes into the script between double quotes, unescaped:
// gnuplot would run a backquoted text there as a shell command, and a double
// quote or a line end would end the string early.
bool IsSafeInScript(const std::string& path) {
    return std::none_of(path.begin(), path.end(), [](char c) {
        return c == '`' || c == '"' || static_cast<unsigned char>(c) < 32;
    });
}

TPlotPaths PlotPaths(const THost& host) {
    TPlotPaths paths;
    const platform::TProgramFolder folder(host.ProgramFolder());
    paths.TmpFolder = WithForwardSlashes(folder.Tmp());
    paths.GnuplotFolder = WithForwardSlashes(folder.FrontEndFolder());
    if (!IsSafeInScript(paths.TmpFolder)) throw TUnsafePathError({paths.TmpFolder, 0, {}});
    // Before any file is written: a folder the script cannot name fails here.
    paths.TmpFolderText = platform::ScriptPathText(paths.TmpFolder);
    // The bytes the script gets: in a code page of two bytes a character
    // may end in the byte of a backquote.
    if (!IsSafeInScript(paths.TmpFolderText)) throw TUnsafePathError({paths.TmpFolder, 0, {}});
    return paths;
}

std::string PlotTitle(std::string_view text, int32_t A, int32_t B) {
    return std::string(text) + IntegerText(A) + " B=" + IntegerText(B);
}

// Its result is not examined: the command is done once gnuplot was asked to start.
void StartGnuplot(THost& host, const TPlotPaths& paths) {
    host.StartProgram(paths.GnuplotFolder + "wgnuplot" + ProgramSuffix, "genere.plt",
                      paths.TmpFolder);
}

// A line of the solution's points, X and Y, as the line of Data.dat that
// gives them, written token by token.
void ConvertLine(TTextFile& solution, TTextFile& data, const TRegionalSettings& settings) {
    // Put together in place: strings would cost allocations per point. A
    // plain decimal is written from its own digits, as RealText would.
    char line[MaxRealTextLength + 1 + PlainRealTextRoom];
    char* end = solution.ReadRealText(line, settings);
    *end++ = ' ';
    end = solution.ReadRealText(end, settings);
    solution.SkipLine(); // anything after the second number is ignored
    data.WriteLine({line, static_cast<std::size_t>(end - line)});
}

} // namespace

void ShowInstance(THost& host, int32_t A, int32_t B) {
    const std::string title = PlotTitle("Une instance avec A=", A, B);
    TPointTable table;
    GenerateInstancePoints(host, table, A, B);
    const TPlotPaths paths = PlotPaths(host);
    const TRegionalSettings& settings = host.RegionalSettings();

    TTextFile data;
    data.OpenForWriting(paths.TmpFolder + "Data.dat");
    for (int32_t k = 0; k <= table.Count; ++k) {
        // Put together in place: strings would cost allocations per point.
        const TInstancePoint& point = table.Points[k];
        char line[2 * (MaxRealTextLength + 1) + 2];
        char* end = WriteRealText(line, TruncateTo4Decimals(point.X), settings);
        *end++ = ' ';
        end = WriteRealText(end, TruncateTo4Decimals(point.Y), settings);
        *end++ = ' ';
        if (k < table.Count) {
            *end++ = '\r';
            *end++ = '\n';
        }
        data.WriteText({line, static_cast<std::size_t>(end - line)});
    }
    data.Close();

    WritePlotScript(TPlotVariant::Instance, title, paths.TmpFolder, paths.TmpFolderText);
    StartGnuplot(host, paths);
}

void ShowSolution(THost& host, int32_t A, int32_t B) {
    const std::string title = PlotTitle("Une solution pour A=", A, B);
    const TPlotPaths paths = PlotPaths(host);
    // The solution folder keeps its backslashes.
    const std::string solutionFolder = platform::TProgramFolder(host.ProgramFolder()).Solution();
    const TRegionalSettings& settings = host.RegionalSettings();

    // Created before the solution is opened: an older "Data.dat" is gone
    // whatever follows.
    TTextFile data(TTextFile::LargeBufferSize);
    data.OpenForWriting(paths.TmpFolder + "Data.dat");
    TTextFile solution(TTextFile::LargeBufferSize);
    solution.OpenForReading(solutionFolder + "Solution.txt");
    while (!solution.AtEndOfFile()) {
        // The usual lines go from one buffer to the other, many at a time.
        const std::span<char> room = data.WriteRoom(PlainPointLineRoom);
        char* end = room.data();
        const std::size_t taken = PlainPointLines(solution.BytesAhead(), settings.DecimalSeparator,
                                                  end, room.data() + room.size());
        solution.SkipBytes(taken);
        data.WroteInRoom(static_cast<std::size_t>(end - room.data()));
        if (taken == 0) ConvertLine(solution, data, settings);
    }
    data.Close();
    solution.Close();

    WritePlotScript(TPlotVariant::Solution, title, paths.TmpFolder, paths.TmpFolderText);
    StartGnuplot(host, paths);
}

} // namespace geninst
