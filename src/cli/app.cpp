#include "cli/cli.h"

#include "base/failures.h"
#include "cli/command.h"
#include "cli/failurereport.h"
#include "cli/help.h"
#include "cli/output.h"
#include "cli/parser.h"
#include "cli/shownpath.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"

#ifndef GENINST_VERSION
#error "the build gives the project's version"
#endif

namespace geninst::cli {

namespace {

// The program folder given by --folder, made absolute so that paths written
// into files still hold from another working folder.
std::string ProgramFolderFrom(std::string folder) {
    if (folder.empty()) throw TUsageError{"--folder needs a folder"};
    if (const std::string problem = QuoteEndingFolder("--folder", folder); !problem.empty())
        throw TUsageError{problem};
    folder = AbsolutePath(folder);
    if (folder.back() != PathSeparator) folder += PathSeparator;
    // "./" says nothing where the folder is absolute; ".." stays, since a
    // link before it decides where it leads.
    const std::string here = std::string(1, PathSeparator) + "." + PathSeparator;
    for (std::size_t at; (at = folder.find(here)) != std::string::npos;)
        folder.erase(at, 2);
    return folder;
}

// What was wrong, then the usage line of the command the line reached and
// where its options are told, then what that command adds.
int WrongUsageOf(TCommandLine& line, const std::string& text, TOutput output) {
    TNamedCommand* reached = line.Reached();
    SayProblem(output.Err, text);
    output.Err << UsageLine(reached ? reached->Entry : nullptr,
                            reached ? reached->Command->Arguments() : TArguments())
               << "Run 'geninst-cli"
               << (reached ? std::string(" ") + reached->Entry->Name : std::string())
               << " --help' for " << (reached ? "its options" : "the commands and options")
               << ".\n";
    if (reached) reached->Command->OnWrongUsage(text, reached->Given, output);
    return WrongUsage;
}

// Runs the command the line asks for, in its program folder.
int RunCommand(TCommandLine& line, TOutput output, const std::string& installedFolder) {
    TNamedCommand* command = line.ToRun();
    if (!command)
        return WrongUsageOf(line,
                            line.Unknown.empty() ? "no command given"
                                                 : "unknown command '" + line.Unknown.front() + "'",
                            output);
    // A command's surplus words.
    if (!line.Unknown.empty()) return WrongUsageOf(line, NotExpectedText(line.Unknown), output);
    std::string programFolder;
    try {
        if (line.Program.Given(FolderArgument)) {
            programFolder = ProgramFolderFrom(line.Program.Value(FolderArgument));
            if (command->Command->WorksInProgramFolder())
                if (const std::string problem =
                        PackageFolderProblem(programFolder, installedFolder);
                    !problem.empty()) {
                    SayProblem(output.Err, problem);
                    return Failed;
                }
        } else if (command->Command->WorksInProgramFolder()) {
            std::string said;
            programFolder = ChooseProgramFolderTelling("geninst-cli", installedFolder, said);
            output.Err << said;
        } else {
            programFolder = installedFolder;
        }
        TCommandLineHost host(programFolder, output);
        return command->Command->Run(host, command->Given);
    } catch (const TUsageError& error) {
        return WrongUsageOf(line, error.Text, output);
    } catch (const TFailure& failure) {
        ReportFailure(failure, programFolder, output.Err);
        return command->Command->OnFailure(failure, FailureHint(failure, programFolder),
                                           command->Given, output);
    }
}

int RunLine(TCommandLine& line, TOutput output, const std::string& installedFolder) {
    switch (line.Asked) {
    case TCommandLine::TAsked::Help:
        if (TNamedCommand* reached = line.Reached())
            output.Out << CommandHelp(*reached->Entry, reached->Command->Arguments());
        else
            output.Out << ProgramHelp();
        return Done;
    case TCommandLine::TAsked::Version:
        output.Out << "geninst-cli " GENINST_VERSION "\n";
        return Done;
    case TCommandLine::TAsked::WrongUsage:
        return WrongUsageOf(line, line.Problem, output);
    default:
        return RunCommand(line, output, installedFolder);
    }
}

// The exit status once standard output failed to take what was printed:
// wrong usage stays so, the rest is a failure of its own.
int UnwrittenStatus(TCommandLine& line, int status) {
    if (status == WrongUsage) return status;
    TNamedCommand* command = line.Asked == TCommandLine::TAsked::Command ? line.ToRun() : nullptr;
    return command ? command->Command->UnwrittenStatus() : Failed;
}

} // namespace

int Run(const std::vector<std::string>& arguments, TOutput output,
        const std::string& installedFolder) {
    TCommandLine line = ParseCommandLine(arguments);
    int status = RunLine(line, output, installedFolder);
    output.Flush();
    if (output.Out.Failed()) {
        SayProblem(output.Err, "cannot write standard output");
        output.Err.Flush();
        status = UnwrittenStatus(line, status);
    }
    return status;
}

} // namespace geninst::cli
