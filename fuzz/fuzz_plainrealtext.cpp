// The two ways to the text of a real read, on any input. As a token: when
// PlainRealText takes a whole token, its text is RealText of the value that
// the real syntax gives, with either separator; a token taken in part is
// taken the same way alone. As a file: ReadRealText gives, number after
// number, the text of ReadReal, the same read position and the same failure.
// As lines: what PlainPointLines takes, whole lines, it writes as reading
// each line token by token and writing it would.
#include "fuzz_support.h"

#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace geninst;
using namespace geninst::fuzz;

namespace {

const TRegionalSettings Point{'.', '/', "m/d/yy"};
const TRegionalSettings Comma{',', '/', "m/d/yy"};

// PlainRealText's text, and how many bytes it took.
std::size_t PlainTextOf(std::string_view token, char separator, std::string& text) {
    char written[PlainRealTextRoom];
    char* end = written;
    const std::size_t taken = PlainRealText(token, separator, end);
    Require(end >= written && end - written <= static_cast<std::ptrdiff_t>(MaxRealTextLength),
            "PlainRealText wrote past its text");
    text.assign(written, end);
    return taken;
}

void CheckToken(std::string_view token) {
    std::string text;
    const std::size_t taken = PlainTextOf(token, ',', text);
    Require(taken <= token.size(), "PlainRealText took more than the token");
    if (taken == 0) return;
    const std::string_view plain = token.substr(0, taken);
    double value = 0;
    Require(ParseRealToken(plain, value) == TTokenResult::Ok,
            "PlainRealText took a token of no real syntax: " + std::string(plain));
    Require(text == RealText(value, Comma), "PlainRealText wrote " + text + " for " +
                                                std::string(plain) + ", RealText " +
                                                RealText(value, Comma));
    std::string alone;
    Require(PlainTextOf(plain, '.', alone) == taken, "the part taken is not taken alone");
    std::replace(text.begin(), text.end(), ',', '.');
    Require(alone == text, "the separators give other digits: " + alone);
}

void CheckFile(std::string_view bytes) {
    static TFuzzHost host; // one program folder for the whole run
    host.WriteFile("tmp/reals.txt", bytes);
    TTextFile reference, fast;
    reference.OpenForReading(host.PathOf("tmp/reals.txt"));
    fast.OpenForReading(host.PathOf("tmp/reals.txt"));
    for (int numbers = 0; numbers < 10000; ++numbers) {
        std::string want, got;
        const TOutcome expected = OutcomeOf([&] { want = RealText(reference.ReadReal(), Point); });
        const TOutcome outcome = OutcomeOf([&] {
            char text[PlainRealTextRoom];
            got.assign(text, fast.ReadRealText(text, Point));
        });
        Require(outcome == expected, outcome.Text() + ", not " + expected.Text());
        if (expected != TOutcome{}) break;
        Require(got == want, "ReadRealText gave " + got + ", not " + want);
        Require(fast.ReadPosition() == reference.ReadPosition(), "the read positions differ");
        if (reference.AtEndOfFile()) break;
    }
    Require(fast.AtEndOfFile() == reference.AtEndOfFile(), "the ends of the data differ");
}

// The input, with bytes of its own after it for the window, as lines.
void CheckLines(std::string_view bytes) {
    static TFuzzHost host;
    std::string text(bytes);
    text += bytes.substr(0, std::min(bytes.size(), PlainPointLineWindow));
    text.resize(std::max(text.size(), bytes.size() + PlainPointLineWindow), '\n');
    // Both in blocks of their exact size, so that the sanitizer sees any
    // byte used beyond them.
    const std::unique_ptr<char[]> exact(new char[text.size()]);
    std::memcpy(exact.get(), text.data(), text.size());
    std::vector<char> written(text.size() * 2 + PlainPointLineRoom);
    char* end = written.data();
    const std::size_t taken =
        PlainPointLines({exact.get(), text.size()}, ',', end, written.data() + written.size());
    if (taken == 0) return;
    host.WriteFile("tmp/lines.txt", text);
    TTextFile reference;
    reference.OpenForReading(host.PathOf("tmp/lines.txt"));
    std::string want;
    while (reference.ReadPosition() < taken) {
        Require(reference.ReadPosition() + PlainPointLineWindow <= text.size(),
                "PlainPointLines took a line without its window");
        const TOutcome outcome = OutcomeOf([&] {
            want += RealText(reference.ReadReal(), Comma) + " ";
            want += RealText(reference.ReadReal(), Comma) + "\r\n";
            reference.SkipLine();
        });
        Require(outcome == TOutcome{}, "PlainPointLines took a line that fails: " + outcome.Text());
    }
    Require(reference.ReadPosition() == taken, "PlainPointLines took part of a line");
    Require(std::string(written.data(), end) == want,
            "PlainPointLines wrote " + std::string(written.data(), end) + ", not " + want);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckToken(bytes.substr(0, std::min(bytes.size(), MaxRealTokenLength)));
    CheckFile(bytes);
    CheckLines(bytes);
    return 0;
}
