/*
 * Rewrites made-up command line words character by character, so that those used as paths stay
 * below one root folder.
 */
#include "support/confinedwords.h"

namespace geninst::testing {

std::string ConfinedWord(std::string_view word, std::string_view root) {
    std::string confined;
    confined.reserve(word.size());
    bool inRootSlashes = false; // the root stands for the whole run of slashes
    for (const char c : word) {
        if (c == '/' && inRootSlashes) continue;
        // With root "/r/", "--o=//etc/../x" becomes "--o=/r/etc/._/x": the first slash after '='
        // brings in the root, the second is skipped, and later slashes stay.
        inRootSlashes = c == '/' && (confined.empty() || confined.back() == '=');
        if (inRootSlashes)
            confined += root;
        else if (c == '.' && !confined.empty() && confined.back() == '.')
            confined += '_'; // ".." would climb out of any folder
        else
            confined += c;
    }
    return confined;
}

std::vector<std::string> ConfinedWords(const std::vector<std::string>& words,
                                       std::string_view root) {
    std::vector<std::string> confined;
    confined.reserve(words.size());
    for (const std::string& word : words)
        confined.push_back(ConfinedWord(word, root));
    return confined;
}

} // namespace geninst::testing
