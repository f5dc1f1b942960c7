// geninst-cli: the system's commands for scripts and terminals.
//
// Exit status: 0 done, 1 a failure (its text on standard error, as the
// window's failure box would show it), 2 wrong usage.

#include "instance/instancefile.h"
#include "instance/presets.h"
#include "platform/commandline.h"
#include "platform/systemhost.h"
#include "plot/plotcommands.h"
#include "textfiles/failures.h"
#include "textfiles/numbertext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace geninst {
namespace {

constexpr const char* UsageText =
    "Usage: geninst-cli [--folder DIR] COMMAND\n"
    "\n"
    "Commands:\n"
    "  generate H1|H2|H3|H4|H5             write the preset's instance file into Data/\n"
    "  generate --a A --b B [--preset N]   the same for any A and B (N 0 to 255, default 0)\n"
    "  instance H1..H5 | --a A --b B       plot the instance's points (gnuplot, in tmp/)\n"
    "  solution H1..H5 | --a A --b B       plot Solution/Solution.txt, titled with A and B\n"
    "  presets                             list the five presets\n"
    "\n"
    "Options:\n"
    "  --folder DIR   use DIR as the program folder (default: the folder of geninst-cli);\n"
    "                 it must hold Data/, Solution/ and tmp/, which are never created\n"
    "  --help         show this text\n"
    "\n"
    "Exit status: 0 done, 1 failure (its message on standard error), 2 wrong usage.\n";

enum TExit { Done = 0, Failed = 1, WrongUsage = 2 };

struct TUsageError {
    std::string Text;
};

// Messages of the commands (the point set's "error") go to standard error,
// one a line.
class TCommandLineHost : public TSystemHost {
public:
    using TSystemHost::TSystemHost;
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    // The window stays silent when gnuplot's front end does not start; here
    // the user hears of it, though the command itself has succeeded.
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override {
        const bool started = TSystemHost::StartProgram(program, parameter, workingFolder);
        if (!started) std::fprintf(stderr, "geninst-cli: could not start %s\n", program.c_str());
        return started;
    }
};

using TArguments = std::vector<std::string>;

struct TInstanceChoice {
    int32_t A = 0;
    int32_t B = 0;
    uint8_t Preset = 0;
};

std::optional<TInstanceChoice> FindPreset(const std::string& name) {
    for (std::size_t i = 0; i < Presets.size(); ++i) {
        const std::string_view preset = Presets[i].Name;
        if (std::equal(name.begin(), name.end(), preset.begin(), preset.end(),
                       [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            return TInstanceChoice{Presets[i].A, Presets[i].B, static_cast<uint8_t>(i + 1)};
    }
    return std::nullopt;
}

// "H1".."H5", or "--a A --b B" and, where allowed, "--preset N". B is
// converted before A, as the window does.
TInstanceChoice ParseInstanceChoice(const TArguments& arguments, bool presetNumberAllowed) {
    if (arguments.size() == 1) {
        if (auto preset = FindPreset(arguments[0])) return *preset;
        throw TUsageError{"unknown preset '" + arguments[0] + "' (H1 to H5)"};
    }
    std::optional<std::string> a, b, presetNumber;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        std::optional<std::string>* target = option == "--a"   ? &a
                                             : option == "--b" ? &b
                                             : option == "--preset" && presetNumberAllowed
                                                 ? &presetNumber
                                                 : nullptr;
        if (!target) throw TUsageError{"unexpected argument '" + option + "'"};
        if (i + 1 == arguments.size()) throw TUsageError{option + " needs a value"};
        *target = arguments[i + 1];
    }
    if (!a || !b) throw TUsageError{"give a preset name, or both --a and --b"};
    TInstanceChoice choice;
    choice.B = TextToInteger(*b);
    choice.A = TextToInteger(*a);
    if (presetNumber) {
        int32_t number = -1;
        if (ParseIntegerToken(*presetNumber, number) != TTokenResult::Ok || number < 0 ||
            number > 255)
            throw TUsageError{"--preset takes a number from 0 to 255"};
        choice.Preset = static_cast<uint8_t>(number);
    }
    return choice;
}

int Generate(THost& host, const TArguments& arguments) {
    const TInstanceChoice choice = ParseInstanceChoice(arguments, true);
    GenerateInstanceFile(host, choice.A, choice.B, choice.Preset);
    std::printf("%s\n", InstanceFilePath(host, choice.A, choice.B, choice.Preset).c_str());
    return Done;
}

// The pictures that gnuplot writes into tmp/ after the command has returned.
void PrintPictures(const THost& host, const char* name) {
    for (const char* extension : {"emf", "png", "gif"})
        std::printf("%stmp%c%s.%s\n", host.ProgramFolder().c_str(), PathSeparator, name, extension);
}

int Instance(THost& host, const TArguments& arguments) {
    const TInstanceChoice choice = ParseInstanceChoice(arguments, false);
    ShowInstance(host, choice.A, choice.B);
    PrintPictures(host, "courbe");
    return Done;
}

int Solution(THost& host, const TArguments& arguments) {
    const TInstanceChoice choice = ParseInstanceChoice(arguments, false);
    ShowSolution(host, choice.A, choice.B);
    PrintPictures(host, "Solution");
    return Done;
}

int ListPresets(THost&, const TArguments& arguments) {
    if (!arguments.empty()) throw TUsageError{"presets takes no arguments"};
    for (std::size_t i = 0; i < Presets.size(); ++i) {
        const TPreset& preset = Presets[i];
        std::printf("%.*s  A=%d  B=%d  %s\n", static_cast<int>(preset.Name.size()),
                    preset.Name.data(), preset.A, preset.B,
                    InstanceFileName(preset.A, preset.B, static_cast<uint8_t>(i + 1)).c_str());
    }
    return Done;
}

struct TCommand {
    std::string_view Name;
    int (*Run)(THost&, const TArguments&);
};

constexpr TCommand Commands[] = {
    {"generate", Generate},
    {"instance", Instance},
    {"solution", Solution},
    {"presets", ListPresets},
};

// The program folder given by --folder, made absolute so that paths written
// into files still hold from another working folder.
std::string ProgramFolderFrom(std::string folder) {
    if (folder.empty()) throw TUsageError{"--folder needs a folder"};
    folder = AbsolutePath(folder);
    if (folder.back() != PathSeparator) folder += PathSeparator;
    return folder;
}

int Run(TArguments arguments) {
    std::optional<std::string> folder;
    if (!arguments.empty() && arguments[0] == "--folder") {
        if (arguments.size() < 2) throw TUsageError{"--folder needs a folder"};
        folder = ProgramFolderFrom(arguments[1]);
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.empty()) throw TUsageError{"no command given"};
    if (arguments[0] == "--help") {
        std::fputs(UsageText, stdout);
        return Done;
    }
    for (const TCommand& command : Commands) {
        if (command.Name != arguments[0]) continue;
        TCommandLineHost host = folder ? TCommandLineHost(*folder) : TCommandLineHost();
        return command.Run(host, TArguments(arguments.begin() + 1, arguments.end()));
    }
    throw TUsageError{"unknown command '" + arguments[0] + "'"};
}

} // namespace
} // namespace geninst

int main(int argc, char** argv) {
    using namespace geninst;
    try {
        return Run(CommandLineArguments(argc, argv));
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "geninst-cli: %s\n\n%s", error.Text.c_str(), UsageText);
        return WrongUsage;
    } catch (const TFailure& failure) {
        std::fprintf(stderr, "%s\n", FailureBoxText(failure.Message).c_str());
        return Failed;
    }
}
