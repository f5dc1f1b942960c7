// TextToInteger on any text: the integer syntax and its value are held
// against a model written from the syntax rules; a failure is the conversion
// failure with the whole text in its message; the integer text of the value
// converts back to it; and reading the same token from a file agrees.
#include "fuzz_support.h"

#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <optional>
#include <regex>

using namespace geninst;
using namespace geninst::fuzz;

namespace {

// Blanks first, then a sign and decimal digits in the 32-bit range, or a sign,
// a hexadecimal prefix and digits below 2^32, read as two's complement.
std::optional<int32_t> ModelValue(std::string_view text) {
    static const std::regex decimal("([+-]?)([0-9]+)");
    static const std::regex hexadecimal(R"(([+-]?)(\$|x|X|0x|0X)([0-9A-Fa-f]+))");
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    const std::string rest(text.substr(start));
    std::smatch parts;
    const bool hex = std::regex_match(rest, parts, hexadecimal);
    if (!hex && !std::regex_match(rest, parts, decimal)) return std::nullopt;
    const std::string digits = parts[hex ? 3 : 2];
    const bool negative = parts[1] == "-";
    uint64_t magnitude = 0;
    for (char c : digits) {
        const uint64_t digit = std::isdigit(static_cast<unsigned char>(c))
                                   ? static_cast<uint64_t>(c - '0')
                                   : static_cast<uint64_t>(std::tolower(c) - 'a' + 10);
        magnitude = std::min<uint64_t>(magnitude * (hex ? 16 : 10) + digit, uint64_t{1} << 40);
    }
    if (hex) {
        if (magnitude > 0xFFFFFFFFu) return std::nullopt;
        const uint32_t bits = static_cast<uint32_t>(magnitude);
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    const int64_t value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

TFuzzHost& Host() {
    static TFuzzHost host;
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> want = ModelValue(text);
    int32_t got = 0;
    const TOutcome outcome = OutcomeOf([&] { got = TextToInteger(text); });
    if (want) {
        Require(outcome == TOutcome{}, "'" + text + "' refused: " + outcome.Text());
        Require(got == *want, "'" + text + "' gave " + std::to_string(got));
        Require(TextToInteger(IntegerText(got)) == got, "IntegerText does not convert back");
    } else {
        const TOutcome failure{"TConversionError", 0,
                               "'" + text + "' n'est pas une valeur entière correcte"};
        Require(outcome == failure, "'" + text + "': " + outcome.Text());
    }

    // A token of a file goes by the same syntax.
    const std::string token = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    const bool oneToken = !token.empty() && token.size() <= MaxIntegerTokenLength &&
                          std::none_of(token.begin(), token.end(), [](char c) {
                              return static_cast<unsigned char>(c) <= ' ' || c == '\x1A';
                          });
    if (!oneToken) return 0;
    TFuzzHost& host = Host();
    host.WriteFile("token.txt", token);
    TTextFile file;
    file.OpenForReading(host.PathOf("token.txt"));
    int32_t read = 0;
    const TOutcome fileOutcome = OutcomeOf([&] { read = file.ReadInteger(); });
    Require(fileOutcome == (want ? TOutcome{} : InvalidNumber()),
            "ReadInteger of '" + token + "': " + fileOutcome.Text());
    if (want) Require(read == *want, "ReadInteger of '" + token + "' gave " + std::to_string(read));
    Require(file.AtEndOfFile(), "the token was not read whole");
    file.Close();
    return 0;
}
