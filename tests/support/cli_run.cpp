/*
 * Runs cli::Run inside the test's own process and returns its exit status and two output texts.
 * RunCommandLine switches the working folder, then the environment, and undoes both in the
 * opposite order. TProgramFolder::Cli adds its folder and environment and goes through the same
 * function. Both changes hold for the whole process, so runs must not overlap in several threads.
 */
#include "support/cli_run.h"

#include "cli/cli.h"
#include "support/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace geninst::testing {

namespace {

// Keeps an unset variable (nullopt) apart from one set to an empty text.
std::optional<std::string> Variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetVariable(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable here, so on Windows "NAME=" and "NAME" have the same
    // effect.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

// The changes of `setEnvironment` ("NAME=value", or "NAME" to remove it)
// for as long as it lives.
class TEnvironmentChange {
public:
    explicit TEnvironmentChange(const std::vector<std::string>& setEnvironment) {
        for (const std::string& change : setEnvironment) {
            const std::size_t equals = change.find('=');
            // Without '=' the position is npos and substr takes the whole text. "A=b=c" splits at
            // the first '=' into A and "b=c".
            const std::string name = change.substr(0, equals);
            Before_.emplace_back(name, Variable(name));
            SetVariable(name, equals == std::string::npos
                                  ? std::nullopt
                                  : std::optional<std::string>(change.substr(equals + 1)));
        }
    }
    ~TEnvironmentChange() {
        // Backwards, for a name changed twice: with A unset, "A=1" and "A=2" save unset and then
        // 1, so undoing them in reverse ends with A unset.
        for (auto change = Before_.rbegin(); change != Before_.rend(); ++change)
            SetVariable(change->first, change->second);
    }
    TEnvironmentChange(const TEnvironmentChange&) = delete;
    TEnvironmentChange& operator=(const TEnvironmentChange&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> Before_;
};

fs::path PathOfText(const std::string& text) {
    // Takes the bytes as UTF-8 whatever the platform's narrow encoding is.
    return fs::path(std::u8string(text.begin(), text.end()));
}

} // namespace

TProgramResult RunCommandLine(const std::vector<std::string>& arguments,
                              const std::string& workingFolder,
                              const std::vector<std::string>& setEnvironment) {
    const fs::path before = fs::current_path();
    fs::current_path(PathOfText(workingFolder));
    TProgramResult result;
    {
        const TEnvironmentChange change(setEnvironment);
        cli::TOutputText out, err;
        // parent_path drops the last separator, so PathSeparator is added again below.
        const std::u8string installed =
            PathOfText(GENINST_CLI).make_preferred().parent_path().u8string();
        result.Exit = cli::Run(arguments, {out, err},
                               std::string(installed.begin(), installed.end()) + PathSeparator);
        result.Out = out.Text();
        result.Err = err.Text();
    }
    // A user the test has become may not enter the folder it came from (a
    // checkout in a folder of mode 700): the run is done all the same.
    std::error_code ignored;
    fs::current_path(before, ignored);
    return result;
}

TProgramResult TProgramFolder::Cli(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& setEnvironment) const {
    std::vector<std::string> line{"--folder", ProgramFolder()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = Environment();
    // Added last, so the caller's value wins over the folder's own for the same name.
    environment.insert(environment.end(), setEnvironment.begin(), setEnvironment.end());
    return RunCommandLine(line, RootFolder, environment);
}

} // namespace geninst::testing
