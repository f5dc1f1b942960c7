/*
 * Reads files, cuts program output into lines, provides compiled locales and polls for conditions
 * on behalf of the tests. The functions share no state. CompileLocale runs localedef through
 * RunProgram when no ready copy serves, and hands back its error output as part of the reason.
 */
#include "support/programs.h"

#include "support/test_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace geninst::testing {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> LastLines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further line end, find gives npos and min makes it the text's size: "a\nb"
        // gives a and b, while "a\n" gives only a.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Of five lines with a count of 2 the first three go; a count above five removes none.
    lines.erase(lines.begin(), lines.end() - std::min(count, lines.size()));
    return lines;
}

std::string CompileLocale(const std::string& folder, const std::string& name) {
    const std::string language = name.substr(0, name.find('.'));
    const std::string charset =
        name.find('.') == std::string::npos ? "UTF-8" : name.substr(name.find('.') + 1);
    if (!std::filesystem::exists("/usr/share/i18n/locales/" + language))
        return "the locale sources of " + language + " are missing (Debian package locales)";
#ifdef GENINST_TEST_LOCALES
    // The build compiled the locales that the tests take once (localedef
    // takes seconds a locale): a copy of one of them serves.
    std::error_code copied;
    std::filesystem::copy(std::string(GENINST_TEST_LOCALES) + "/" + name, folder + name,
                          std::filesystem::copy_options::recursive, copied);
    // A copy that failed is no error: localedef below then makes the locale.
    if (!copied && std::filesystem::exists(folder + name + "/LC_NUMERIC")) return {};
#endif
    const TProgramResult made =
        RunProgram({"/usr/bin/localedef", "-i", language, "-f", charset, folder + name}, "/");
    // The file made decides, not the exit status.
    if (!std::filesystem::exists(folder + name + "/LC_NUMERIC"))
        return "localedef could not make " + name + ": " + made.Err;
    return {};
}

// The condition is tested before the time, so it is tried at least once, even with a limit of
// zero.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace geninst::testing
