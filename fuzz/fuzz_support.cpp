/*
 * Gives the fuzz targets their own reading of the input, to be compared with what the program
 * makes of it. TReferenceReader moves one position over bytes in memory: Token cuts out the next
 * word, and ReadInteger and ReadReal turn it into a value or the failure that the real reader must
 * raise. Targets compare that outcome with the one caught by OutcomeOf, and a difference ends in
 * Broken, which aborts the process. Apart from this, a small recursive parser judges JSON text,
 * and two checks write a real with RealText and read it back.
 */
#include "fuzz_support.h"

#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <cctype>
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
    // stderr is unbuffered, so the message is out before abort ends the process without flushing
    // or running destructors.
    std::fprintf(stderr, "\n*** property broken: %s\n", what.c_str());
    std::abort();
}

int LowestFreeDescriptor() {
    // open gives the lowest unused number, and closing it at once frees it again. If a run leaves
    // descriptor 5 open, the probe before it gives 5 and the one after it a higher number.
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(probe);
    return probe;
}

std::string TOutcome::Text() const {
    return Kind + " " + std::to_string(Code) + " '" + Message + "'";
}

// Outcomes are compared with their message, so this text and the one in Overflow must stay
// identical to those the program raises.
TOutcome InvalidNumber() {
    return {"TIOError", 106, "Saisie numérique incorrecte"};
}
TOutcome Overflow() {
    return {"TOverflowError", 0, "Débordement en virgule flottante"};
}

// Without a Ctrl-Z, find gives npos and substr keeps everything. The reader holds a view, so the
// bytes must outlive it.
TReferenceReader::TReferenceReader(std::string_view bytes)
    : Data_(bytes.substr(0, bytes.find('\x1A'))) {}

std::string_view TReferenceReader::Token(std::size_t maxLength) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // separators. The lambda reads at Position, so both loops test for the end first.
    auto separator = [&] { return static_cast<unsigned char>(Data_[Position]) <= ' '; };
    while (!AtEndOfFile() && separator())
        ++Position;
    const std::size_t start = Position;
    // A token that reaches maxLength is cut, and its rest is the next token: with a limit of 3,
    // "12345" gives "123" and then "45".
    while (!AtEndOfFile() && Position - start < maxLength && !separator())
        ++Position;
    return Data_.substr(start, Position - start);
}

std::string TReferenceReader::ReadLine() {
    std::string line;
    // The position stays before the line end, so a second call gives an empty line until SkipLine
    // passes the LF. "a\rb\r\n" gives "ab" and stops at the second CR.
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
    // An empty token, which means the end of the data, reads as 0 and is no failure. ReadReal does
    // the same.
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
    // Each part is optional, so "", "." and "E5" match. A sign alone would match as well and is
    // refused by its own test below.
    static const std::regex syntax(R"([+-]?[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]+)?)");
    const std::string text(token);
    if (text == "+" || text == "-" || !std::regex_match(text, syntax)) return InvalidNumber();
    const bool negative = text[0] == '-';
    // strtod converts nothing when the mantissa has no digits and would return a plain 0, losing
    // the sign of "-.".
    if (text.substr(0, text.find_first_of("eE")).find_first_of("0123456789") == std::string::npos) {
        value = negative ? -0.0 : 0.0; // no digits before the exponent: ".", "E5"
        return {};
    }
    // The locale is fixed so that a decimal comma in the process's own locale cannot make the
    // conversion stop at the point.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    value = strtod_l(text.c_str(), nullptr, cLocale);
    // The result is tested rather than errno, which a value too small may set as well: "1e999" is
    // an overflow, while "1e-999" is accepted as 0.
    if (std::isinf(value)) return Overflow();
    return {};
}

std::vector<std::string> WordsOf(std::string_view bytes) {
    std::vector<std::string> words;
    if (bytes.empty()) return words;
    for (std::size_t begin = 0;;) {
        // Empty words are kept: "a", NUL, NUL, "b" gives "a", "" and "b", and a NUL at the end
        // gives a last empty word. For that last word the length is too large and substr cuts it
        // at the end.
        const std::size_t end = bytes.find('\0', begin);
        words.emplace_back(bytes.substr(begin, end - begin));
        if (end == std::string_view::npos) return words;
        begin = end + 1;
    }
}

namespace {

// The JSON grammar, written from RFC 8259 apart from the writer's code.
class TJsonReader {
public:
    explicit TJsonReader(std::string_view text) : Text_(text) {}

    bool Document() {
        Blanks();
        if (!Value(0)) return false;
        Blanks();
        // The value must use up the text, so "1 2" is refused although it starts with a valid
        // number.
        return At_ == Text_.size();
    }

private:
    // Bounds the recursion of Value, so deep nesting gives false instead of exhausting the stack.
    // The outermost value has depth 0.
    static constexpr int MaxDepth = 64;

    bool More() const { return At_ < Text_.size(); }
    char Peek() const { return More() ? Text_[At_] : '\0'; }
    bool Take(char c) {
        // Peek gives NUL at the end too, so More is needed to tell the end from a NUL byte in the
        // text.
        if (Peek() != c || !More()) return false;
        ++At_;
        return true;
    }
    void Blanks() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++At_;
    }
    bool Word(std::string_view word) {
        if (Text_.substr(At_, word.size()) != word) return false;
        At_ += word.size();
        return true;
    }
    bool Digits() {
        const std::size_t start = At_;
        while (More() && Peek() >= '0' && Peek() <= '9')
            ++At_;
        return At_ > start;
    }
    bool Number() {
        Take('-');
        // After a leading 0 no further digit is taken: in "01" the 1 is left over, and the caller
        // refuses it.
        if (!Take('0') && !Digits()) return false;
        if (Take('.') && !Digits()) return false;
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        return true;
    }
    // One UTF-8 character of two to four bytes, `lead` already taken: no
    // overlong form, no surrogate, nothing above U+10FFFF.
    bool Utf8Tail(unsigned char lead) {
        int count = 0;
        // The narrowed bounds hold for the first byte after the lead; the loop then restores 0x80
        // to 0xBF. E0 80 80 is refused because 80 is below A0, and ED A0 80 because A0 is above
        // 9F.
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        for (int i = 0; i < count; ++i, low = 0x80, high = 0xBF) {
            const auto byte = static_cast<unsigned char>(Peek());
            if (!More() || byte < low || byte > high) return false;
            ++At_;
        }
        return true;
    }
    bool String() {
        if (!Take('"')) return false;
        while (More()) {
            const auto c = static_cast<unsigned char>(Text_[At_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                // If the text ends after the backslash, escaped is NUL and the string is refused,
                // so the position just moved past the end is not used again.
                const char escaped = Peek();
                ++At_;
                if (escaped == 'u') {
                    for (int i = 0; i < 4; ++i, ++At_)
                        if (!More() || !std::isxdigit(static_cast<unsigned char>(Peek())))
                            return false;
                } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos ||
                           escaped == '\0') {
                    return false;
                }
            } else if (c >= 0x80 && !Utf8Tail(c)) {
                return false;
            }
        }
        return false;
    }
    // The caller has already taken the opening bracket. An empty sequence is recognised only here
    // at the start; after a comma an element must follow, so "[1,]" is refused.
    template <typename TElement> bool Sequence(char close, TElement element) {
        Blanks();
        if (Take(close)) return true;
        do {
            Blanks();
            if (!element()) return false;
            Blanks();
        } while (Take(','));
        return Take(close);
    }
    bool Value(int depth) {
        if (depth > MaxDepth) return false;
        switch (Peek()) {
        case '{':
            ++At_;
            return Sequence('}', [&] {
                if (!String()) return false;
                Blanks();
                if (!Take(':')) return false;
                Blanks();
                return Value(depth + 1);
            });
        case '[':
            ++At_;
            return Sequence(']', [&] { return Value(depth + 1); });
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }

    std::string_view Text_;
    std::size_t At_ = 0;
};

} // namespace

bool IsJson(std::string_view text) {
    return TJsonReader(text).Document();
}

bool ReadsBackAsOverflow(const std::string& realText) {
    // The comparison is true or false, so substr drops one character for a minus sign and none
    // otherwise. Both decimal separators are accepted.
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
    // The texts are compared, not the doubles, because fifteen digits do not identify a double:
    // 0.1 + 0.2 and 0.3 differ in their last bits but share their first fifteen digits.
    Require(RealText(back, point) == text,
            "RealText read back differs: " + text + " then " + RealText(back, point));
}

void RequireReadBack(TTextFile& file, double value, const std::string& what) {
    static const TRegionalSettings point{'.', '/', "m/d/yy"};
    const std::string text = RealText(value, point);
    double back = 0;
    // Each call takes the next token of the file, so callers must ask for the values in the order
    // they were written. The file may use a decimal comma; both texts compared below use the
    // point.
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
