/*
 * Writes a command's messages to its message stream and starts the gnuplot front end for it. A
 * start goes through a search for gnuplot, a flush of the output, and then either a detached start
 * or a run to the end, as Wait_ says. What goes wrong on the way is not printed here: it becomes a
 * text in StartProblem_, which stays until the next start and is there for the caller to read.
 */
#include "cli/clihost.h"

#include "cli/output.h"
#include "cli/shownpath.h"
#include "platform/file.h"
#include "platform/gnuplotsearch.h"
#include "platform/programstart.h"

#include <charconv>

namespace geninst::cli {

namespace {

#ifdef _WIN32
// gnuplot\bin\wgnuplot.exe, after the program folder.
constexpr std::size_t FrontEndInFolder = 24;
constexpr const char* FrontEndNeeded =
    "; the plot commands need Geninst's gnuplot\\bin\\wgnuplot.exe in the program folder, as "
    "the zip has it: use the folder unpacked from the zip, or give --folder one that has it";
#else
constexpr const char* FrontEndNeeded =
    "; the plot commands need it as gnuplot/bin/wgnuplot in the program folder: use the "
    "program folder that the build lays out, or give --folder one that has it";

// The exit status with which the front end says that it found no gnuplot
// to run.
constexpr int GnuplotMissing = 127;
#endif

// The text is one sentence put together from parts: the system's reason goes in brackets, or is
// left out when empty, and FrontEndNeeded follows directly, which is why that constant begins with
// a semicolon.
std::string NotStarted(const std::string& program, const std::string& reason) {
    const std::string start =
        "the gnuplot front end " + ShownPath(program) + " could not be started";
#ifdef _WIN32
    // It is there, but Windows starts no program from so long a path.
    if (const std::size_t length = platform::PathLength(program); length > platform::MaxPathLength)
        return start + ": its path is " + std::to_string(length) +
               " characters long, more than the 259 a path may have; use a program folder of at "
               "most " +
               std::to_string(platform::MaxPathLength - FrontEndInFolder) + " characters";
#endif
    return start + (reason.empty() ? "" : " (" + reason + ")") + FrontEndNeeded;
}

// Called only for a status other than 0.
std::string Ended(const std::string& program, const std::string& workingFolder, int status) {
#ifndef _WIN32
    if (status == GnuplotMissing)
        return ShownPath(program) +
               " found no gnuplot to run (exit status 127), so no picture was written: " +
               GnuplotToInstall;
    // A status above 128 stands for 128 plus the signal's number, so 137 is reported as signal 9.
    // 128 itself names no signal and falls through to the general text.
    if (status > 128)
        return ShownPath(program) + " was ended by signal " + std::to_string(status - 128) +
               ", so the pictures in " + ShownPath(workingFolder) + " may be missing or incomplete";
#endif
    // The file name is appended without a separator, so workingFolder has to end in one.
    return "gnuplot failed on " + ShownPath(workingFolder) + "genere.plt (" + ShownPath(program) +
           " exit status " + std::to_string(status) +
           "; gnuplot's messages are above), so the pictures may be missing or incomplete: "
           "check the gnuplot installation";
}

} // namespace

void TCommandLineHost::ShowGnuplotInformation(bool show) {
    // Without the flag, a GENINST_VERBOSE of the user's own stays in force.
    if (show) Verbose_ = true;
}

void TCommandLineHost::ShowMessage(const std::string& text) {
    Err() << text << '\n';
}

void TCommandLineHost::NoteCoordinateOutOfRange(const TCoordinateOutOfRange& coordinate) {
    char value[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same value, so
    // 300.0001 is not rounded to a 300 that would seem in range. It writes no terminating null,
    // hence the string built from the two pointers.
    const auto end = std::to_chars(value, value + sizeof value, coordinate.Value).ptr;
    SayProblem(Err(), "circle " + std::to_string(coordinate.Circle) + ", point " +
                          std::to_string(coordinate.Point) + ": " + coordinate.Coordinate + " is " +
                          std::string(value, end) + ", outside -300..300");
}

void TCommandLineHost::NotePointsOutsideFrame(int32_t count) {
    SayProblem(Err(), std::to_string(count) + (count == 1 ? " point lies" : " points lie") +
                          " outside -300..300");
}

TVariables TCommandLineHost::ProgramVariables() const {
    if (!Verbose_) return {};
    return {{"GENINST_VERBOSE", "1"}};
}

// The result says only whether the program started. A front end that started and then ended with a
// status other than 0 still gives true, with the reason in StartProblem_, so a caller that needs
// the pictures has to look at both.
bool TCommandLineHost::StartProgram(const std::string& program, const std::string& parameter,
                                    const std::string& workingFolder) {
    // Cleared before anything can fail, so that a problem of an earlier start is not taken for one
    // of this start.
    StartProblem_.clear();
    // The front end would only say so in a box, which may wait for someone
    // to close it.
    if (const TGnuplotSearch search = FindGnuplot(); search.Found.empty()) {
        StartProblem_ = NoGnuplotText(search);
        return false;
    }
    Output_.Flush(); // what was printed comes before the program's own lines
    // A detached program's exit status is never seen here, so on this way only a failed start
    // leaves a problem text.
    if (!Wait_) {
        std::string failure;
        const bool started =
            StartDetached(program, parameter, workingFolder, &failure, ProgramVariables());
        if (!started) StartProblem_ = NotStarted(program, failure);
        return started;
    }
    const TProgramRun run = RunAndWait(program, parameter, workingFolder, ProgramVariables());
    if (!run.Started)
        StartProblem_ = NotStarted(program, run.Failure);
    else if (run.ExitStatus != 0)
        StartProblem_ = Ended(program, workingFolder, run.ExitStatus);
    return run.Started;
}

} // namespace geninst::cli
