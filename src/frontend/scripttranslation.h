// What gnuplot 5 on this platform lacks to run the plot script as it is
// written for gnuplot's Windows front end, and its translation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst::frontend {

struct TTranslationContext {
    // The terminal that takes the place of "windows" (qt, wxt or x11), or
    // several separated by blanks, best first, of which gnuplot takes the
    // first it has; on Windows "windows" itself, and the line stays as
    // written. Empty when there is no screen: the screen plot is then
    // skipped.
    std::string ScreenTerminal;
    // The name of an existing file that a data file name, which names no
    // file as written, stands for; nothing when there is none.
    std::function<std::optional<std::string>(const std::string&)> ResolveDataFile;
    // The data files hold a decimal separator other than the point: gnuplot
    // then reads numbers under the numeric locale it is started in.
    bool RegionalDecimalSign = false;
    // gnuplot reads the script from a file and waits at its "pause -1" for
    // the user (gnuplot's Windows front end shows an OK box), rather than on
    // a standard input that carries the script.
    bool KeepPause = false;
};

// One command of the script as translated, and the line of the script
// where it begins (0 for the decimal separator's line, which the script
// does not have).
struct TTranslatedCommand {
    int Line = 0;
    std::string Text;
};

// The script with the commands that gnuplot 5 lacks translated, after a
// first line for the decimal separator when the data need one; every other
// line stays byte for byte.
std::string TranslateScript(std::string_view script, const TTranslationContext& context);
// The same, command by command.
std::vector<TTranslatedCommand> TranslateCommands(std::string_view script,
                                                  const TTranslationContext& context);

// The one entry of `folder` whose name equals `name` but for the case of
// ASCII letters; nothing when there is none or more than one.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name);

// A data file name as gnuplot finds it from `workingFolder`: as written when
// it exists, otherwise its last part matched ignoring case within its folder.
std::optional<std::string> ResolveIgnoringCase(const std::string& workingFolder,
                                               const std::string& name);

} // namespace geninst::frontend
