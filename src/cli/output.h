// How geninst-cli prints: its results on one stream, its messages on the
// other; each line about a problem starts with "geninst-cli: ", and every
// path it prints is absolute, with the system's folder separators.
#pragma once

#include "platform/commandline.h"

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace geninst::cli {

// Text for one of the process's streams, gathered and written in pieces by
// `Write`, or kept in Text() when there is none (the tests). A stream that
// writes `EachLine` writes every line once it is whole, after what `Before`
// holds, so that the two streams keep their order on a terminal. Once a
// write has failed, or the stream's reader is gone, nothing more is written.
class TOutputText {
public:
    using TWrite = TStreamWrite (*)(std::string_view bytes);

    TOutputText() = default;
    explicit TOutputText(TWrite write, bool eachLine = false, TOutputText* before = nullptr)
        : Write_(write), EachLine_(eachLine), Before_(before) {}
    ~TOutputText() { Flush(); }
    TOutputText(const TOutputText&) = delete;
    TOutputText& operator=(const TOutputText&) = delete;

    TOutputText& operator<<(std::string_view text) {
        Text_ += text;
        if (EachLine_ && !text.empty() && text.back() == '\n') Flush();
        return *this;
    }
    TOutputText& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TOutputText& operator<<(std::integral auto number) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

    // Writes what is gathered; text kept for the tests stays.
    void Flush();
    // All that was printed, where nothing writes it.
    const std::string& Text() const { return Text_; }
    // Whether some of it could not be written (a full disk, an I/O error);
    // a reader that went away is none of this.
    bool Failed() const { return State_ == TStreamWrite::Failed; }
    // Whether the stream is a terminal, where a progress line may be
    // rewritten in place; only the program's main says so.
    bool IsTerminal() const { return Terminal_; }
    void SetTerminal(bool terminal) { Terminal_ = terminal; }

private:
    std::string Text_;
    TWrite Write_ = nullptr;
    TStreamWrite State_ = TStreamWrite::Written;
    bool EachLine_ = false;
    bool Terminal_ = false;
    TOutputText* Before_ = nullptr;
};

// Where a command writes: its results (the paths it wrote, the presets, a
// check's report) to `Out`, its messages, failures and usage to `Err`.
struct TOutput {
    TOutputText& Out;
    TOutputText& Err;

    // Both written out, before another program writes to the same terminal.
    void Flush() const {
        Out.Flush();
        Err.Flush();
    }
};

// One line about a problem, "geninst-cli: " first.
void SayProblem(TOutputText& err, const std::string& text);

// `path` as geninst-cli prints it: absolute (against the working folder),
// with the system's separators. Empty stays empty.
std::string PrintedPath(const std::string& path);

// A path that a command wrote or made, one a line.
void PrintPath(TOutputText& out, const std::string& path);

} // namespace geninst::cli
