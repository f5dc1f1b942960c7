// The host of geninst-cli: a process on this system whose messages go to the
// command's message stream, one a line, and which by default runs gnuplot's front end
// to its end, so that the pictures are there when a plot command returns.
#pragma once

#include "cli/output.h"
#include "platform/file.h"
#include "platform/programstart.h"
#include "platform/systemhost.h"

#include <chrono>
#include <string>

namespace geninst::cli {

class TCommandLineHost : public TSystemHost {
public:
    TCommandLineHost(std::string programFolder, TOutput output)
        : TSystemHost(std::move(programFolder)), Output_(output),
          Started_(std::chrono::system_clock::now()) {}
    TCommandLineHost(const TCommandLineHost&) = delete;
    TCommandLineHost& operator=(const TCommandLineHost&) = delete;

    // The command's streams: its results and its messages.
    TOutputText& Out() const { return Output_.Out; }
    TOutputText& Err() const { return Output_.Err; }
    TOutput Output() const { return Output_; }
    // When the command started: files that a killed run left are older.
    platform::TFileTime Started() const { return Started_; }

    void ShowMessage(const std::string& text) override;
    void NoteCoordinateOutOfRange(const TCoordinateOutOfRange& coordinate) override;
    void NotePointsOutsideFrame(int32_t count) override;
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

    // false: programs are started detached, as the window starts them.
    void WaitForPrograms(bool wait) { Wait_ = wait; }
    bool WaitsForPrograms() const { return Wait_; }
    // Whether the front end shows gnuplot's informational lines: through
    // GENINST_VERBOSE in the environment of the programs started, never in
    // the command's own.
    void ShowGnuplotInformation(bool show);
    // What went wrong with the program last started, said for the user:
    // what happened and what to do. Empty when it went well.
    const std::string& StartProblem() const { return StartProblem_; }

private:
#ifdef _WIN32
    // The Windows gnuplot waits for the user at the script's last line, so a
    // command that waited for it would wait for the user too.
    bool Wait_ = false;
#else
    bool Wait_ = true;
#endif
    std::string StartProblem_;
    TOutput Output_;
    platform::TFileTime Started_;
    bool Verbose_ = false;

    // What the programs started get in their environment.
    TVariables ProgramVariables() const;
};

} // namespace geninst::cli
