// What the fuzz targets share: the tests' host, a model of the
// reading rules to hold the readers against, and the checks that end a run
// with a report when a property breaks.
#pragma once

#include "base/failures.h"
#include "support/test_host.h"
#include "textfiles/textfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geninst::fuzz {

// Reports the broken property and aborts, so libFuzzer keeps the input.
[[noreturn]] void Broken(const std::string& what);

inline void Require(bool holds, const std::string& what) {
    if (!holds) Broken(what);
}

// The tests' host, its program folder in memory: the targets write files at
// every run.
class TFuzzHost : public testing::TTestHost {
public:
    TFuzzHost() : TTestHost(testing::TFolderPlace::Memory) {}
};

// The lowest free descriptor number: it stays the same from one run to the
// next unless a run leaves a file open.
int LowestFreeDescriptor();

// The failure that a reader raised, as kind, code and message; "none" when
// there was none.
struct TOutcome {
    std::string Kind = "none";
    int32_t Code = 0;
    std::string Message;

    bool operator==(const TOutcome&) const = default;
    std::string Text() const;
};

// Runs `action`, turning the failures it may raise into an outcome; any
// other exception breaks the property that failures are the listed ones.
template <typename TAction> TOutcome OutcomeOf(TAction&& action) {
    try {
        action();
    } catch (const TIOError& failure) {
        return {"TIOError", failure.Code, failure.Message};
    } catch (const TOverflowError& failure) {
        return {"TOverflowError", 0, failure.Message};
    } catch (const TConversionError& failure) {
        return {"TConversionError", 0, failure.Message};
    } catch (const TRangeError& failure) {
        return {"TRangeError", 0, failure.Message};
    } catch (const TFailure& failure) {
        Broken("unlisted failure: " + failure.Message);
    } catch (const std::exception& other) {
        Broken(std::string("exception that is no failure: ") + other.what());
    }
    return {};
}

TOutcome InvalidNumber();
TOutcome Overflow();

// The reading rules over bytes in memory, written from the rules themselves:
// the data end at the first Ctrl-Z; separators are the bytes 0 to 32;
// ReadLine stops before LF or before a CR that an LF follows, dropping other
// CRs; SkipLine passes the next LF.
class TReferenceReader {
public:
    explicit TReferenceReader(std::string_view bytes);

    bool AtEndOfFile() const { return Position == Data_.size(); }
    bool AtEndOfLine() const { return AtEndOfFile() || Data_[Position] == '\r'; }
    // A number token: the separators before it are passed; empty at the end.
    std::string_view Token(std::size_t maxLength);
    std::string ReadLine();
    void SkipLine();
    // The value of ReadInteger and ReadReal, or the failure they must raise.
    TOutcome ReadInteger(int32_t& value);
    TOutcome ReadReal(double& value);

    std::size_t Position = 0;

private:
    std::string_view Data_;
};

// A command line from fuzz bytes: the words between the NUL bytes, none for
// no bytes at all.
std::vector<std::string> WordsOf(std::string_view bytes);

// Whether `text` is one JSON value (RFC 8259) and nothing else but blanks:
// strings of valid UTF-8 with their control characters escaped.
bool IsJson(std::string_view text);

// The real syntax checked apart from the reader's parser, and the value by
// the C library's correctly rounded conversion in the C locale.
TOutcome ExpectedReal(std::string_view token, double& value);

// Fifteen digits round the doubles next to the largest one beyond it: their
// text, the largest double's own, reads back as an overflow.
bool ReadsBackAsOverflow(const std::string& realText);

// RealText's text of `value` (point as separator) read back as a real token
// gives the same text again, or the overflow failure for the texts above.
void RequireRealTextReadsBack(double value);

// The next real of `file` read back for the value that RealText wrote there.
void RequireReadBack(TTextFile& file, double value, const std::string& what);

} // namespace geninst::fuzz
