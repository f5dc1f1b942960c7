#include "fuzz_support.h"

#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

namespace geninst::fuzz {

void Broken(const std::string& what) {
    std::fprintf(stderr, "\n*** property broken: %s\n", what.c_str());
    std::abort();
}

int LowestFreeDescriptor() {
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(probe);
    return probe;
}

std::string TOutcome::Text() const {
    return Kind + " " + std::to_string(Code) + " '" + Message + "'";
}

TOutcome InvalidNumber() {
    return {"TIOError", 106, "Saisie numérique incorrecte"};
}
TOutcome Overflow() {
    return {"TOverflowError", 0, "Débordement en virgule flottante"};
}

TReferenceReader::TReferenceReader(std::string_view bytes)
    : Data_(bytes.substr(0, bytes.find('\x1A'))) {}

std::string_view TReferenceReader::Token(std::size_t maxLength) {
    auto separator = [&] { return static_cast<unsigned char>(Data_[Position]) <= ' '; };
    while (!AtEndOfFile() && separator())
        ++Position;
    const std::size_t start = Position;
    while (!AtEndOfFile() && Position - start < maxLength && !separator())
        ++Position;
    return Data_.substr(start, Position - start);
}

std::string TReferenceReader::ReadLine() {
    std::string line;
    for (; !AtEndOfFile() && Data_[Position] != '\n'; ++Position) {
        if (Data_[Position] != '\r') {
            line += Data_[Position];
        } else if (Position + 1 < Data_.size() && Data_[Position + 1] == '\n') {
            break;
        }
    }
    return line;
}

void TReferenceReader::SkipLine() {
    const std::size_t lf = Data_.find('\n', Position);
    Position = lf == std::string_view::npos ? Data_.size() : lf + 1;
}

TOutcome TReferenceReader::ReadInteger(int32_t& value) {
    // The integer syntax itself is held against its own model by the
    // TextToInteger target.
    const std::string_view token = Token(MaxIntegerTokenLength);
    value = 0;
    if (token.empty() || ParseIntegerToken(token, value) == TTokenResult::Ok) return {};
    return InvalidNumber();
}

TOutcome TReferenceReader::ReadReal(double& value) {
    const std::string_view token = Token(MaxRealTokenLength);
    value = 0;
    return token.empty() ? TOutcome{} : ExpectedReal(token, value);
}

TOutcome ExpectedReal(std::string_view token, double& value) {
    static const std::regex syntax(R"([+-]?[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]+)?)");
    const std::string text(token);
    if (text == "+" || text == "-" || !std::regex_match(text, syntax)) return InvalidNumber();
    const bool negative = text[0] == '-';
    if (text.substr(0, text.find_first_of("eE")).find_first_of("0123456789") == std::string::npos) {
        value = negative ? -0.0 : 0.0; // no digits before the exponent: ".", "E5"
        return {};
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    value = strtod_l(text.c_str(), nullptr, cLocale);
    if (std::isinf(value)) return Overflow();
    return {};
}

bool ReadsBackAsOverflow(const std::string& realText) {
    const std::string_view magnitude = std::string_view(realText).substr(realText[0] == '-');
    return magnitude == "1.79769313486232E308" || magnitude == "1,79769313486232E308";
}

void RequireRealTextReadsBack(double value) {
    static const TRegionalSettings point{'.', '/', "m/d/yy"};
    const std::string text = RealText(value, point);
    Require(text.size() <= MaxRealTokenLength, "RealText longer than a real token: " + text);
    double back = 0;
    const TTokenResult result = ParseRealToken(text, back);
    if (ReadsBackAsOverflow(text)) {
        Require(result == TTokenResult::Overflow, text + " read back without overflow");
        return;
    }
    Require(result == TTokenResult::Ok, "RealText not read back: " + text);
    Require(RealText(back, point) == text,
            "RealText read back differs: " + text + " then " + RealText(back, point));
}

void RequireReadBack(TTextFile& file, double value, const std::string& what) {
    static const TRegionalSettings point{'.', '/', "m/d/yy"};
    const std::string text = RealText(value, point);
    double back = 0;
    const TOutcome outcome = OutcomeOf([&] { back = file.ReadReal(); });
    if (ReadsBackAsOverflow(text)) {
        Require(outcome == Overflow(), what + ": " + text + " read back as " + outcome.Text());
        return;
    }
    Require(outcome == TOutcome{}, what + ": " + text + " read back as " + outcome.Text());
    Require(RealText(back, point) == text,
            what + ": read back " + RealText(back, point) + " for " + text);
}

} // namespace geninst::fuzz
