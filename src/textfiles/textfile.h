// One text file in use: opened, read or written front to back, closed.
#pragma once

#include "base/failures.h"
#include "platform/file.h"
#include "textfiles/numbertext.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#ifndef GENINST_TEXT_BUFFER_SIZE
#define GENINST_TEXT_BUFFER_SIZE (64 * 1024)
#endif

namespace geninst {

class TTextFile {
public:
    enum class TState { Closed, Reading, Writing };
    static constexpr char EndOfDataMark = 26; // Ctrl-Z: the data end at the first one

    // The buffer's size: the fuzz build makes it small, so that short inputs
    // cross many fills. A long file read or written in one go takes the
    // large one: fewer, larger reads and writes.
    static constexpr std::size_t DefaultBufferSize = GENINST_TEXT_BUFFER_SIZE;
    static constexpr std::size_t LargeBufferSize = 16 * DefaultBufferSize;
    static_assert(DefaultBufferSize >= 2, "a CR and the LF after it must fit the buffer together");

    explicit TTextFile(std::size_t bufferSize = DefaultBufferSize);
    ~TTextFile(); // closes without raising
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void OpenForReading(const std::string& path);
    void OpenForWriting(const std::string& path);
    // Creates a new file beside `path` for writing, under a name of its own
    // that nothing else has, not even a link: `path`, a dot, eight
    // lower-case hexadecimal digits and ".new" (IsNameBeside). Returns that
    // name; Path(), and so the failures, name `path`, which the new file is
    // to replace.
    std::string OpenNewBeside(const std::string& path);
    // The same with the names' numbers drawn from `draw`, one a try.
    std::string OpenNewBeside(const std::string& path, const std::function<uint32_t()>& draw);
    // Whether `name` is one that OpenNewBeside makes beside a file named
    // `fileName` (both without their folder).
    static bool IsNameBeside(std::string_view name, std::string_view fileName);

    int32_t ReadInteger();
    double ReadReal();
    // Reads a real as ReadReal does, failures included, and writes its
    // RealText at `out`, which has room for PlainRealTextRoom bytes; returns
    // the text's end. A plain decimal is written from its own digits.
    char* ReadRealText(char* out, const TRegionalSettings& settings);
    // While reading: the bytes read from the file and not taken yet, as they
    // lie in the buffer (a Ctrl-Z among them included); valid until the next
    // read. SkipBytes takes the first `count` of them.
    std::string_view BytesAhead() const {
        return State_ == TState::Reading ? std::string_view(Buffer_.get() + Begin_, End_ - Begin_)
                                         : std::string_view();
    }
    void SkipBytes(std::size_t count) { Begin_ += std::min(count, End_ - Begin_); }
    std::string ReadLine();
    void SkipLine();
    bool AtEndOfLine();
    bool AtEndOfFile() {
        // Checked for every line of a long file: the usual answer needs no call.
        if (State_ == TState::Reading && Begin_ < End_ && Buffer_[Begin_] != EndOfDataMark)
            return false;
        return AtEndOfFileSlowly();
    }

    void WriteText(std::string_view text);
    // While writing: the free bytes of the buffer after the pending ones, at
    // least `least` of them (the pending ones written out first when fewer
    // are left) unless the buffer is smaller. WroteInRoom makes the first
    // `count` of them pending.
    std::span<char> WriteRoom(std::size_t least);
    void WroteInRoom(std::size_t count) { End_ += std::min(count, BufferSize_ - End_); }
    void WriteLine(std::string_view text);
    // What was written so far, through to the disk.
    void FlushToDisk();

    void Close();

    const std::string& Path() const { return Path_; }
    // While reading: the offset in the file of the next byte to be read.
    uint64_t ReadPosition() const { return Consumed_ + Begin_; }
    TState State() const { return State_; }
    // What a failure found at the read position concerns: the path and,
    // while reading, the line of the next byte.
    TFailurePlace Place() const;

private:
    bool AtEndOfFileSlowly();
    // Opens `path` with `open`, CreateFileForWriting's or another's, and
    // gives its code.
    int32_t Open(const std::string& path, TState state,
                 int32_t (*open)(const std::string&, platform::TFileHandle&));
    void Release() noexcept; // closes without raising
    void RequireState(TState state) const {
        if (State_ != state) FailState(state);
    }
    [[noreturn]] void FailState(TState state) const;
    // Raises the I/O error of a nonzero code, for this file.
    void Check(int32_t code) const;
    // The line, counted from 1, that the byte at `offset` lies on; 0 when the
    // file cannot be read again.
    int64_t LineAt(uint64_t offset) const;
    // A token just taken that breaks its syntax.
    TFailurePlace PlaceOfToken(std::string_view token) const;
    // Makes at least `count` unread bytes available, unless the file ends
    // first; returns how many are available.
    std::size_t Fill(std::size_t count);
    // The byte at `offset` past the read position, or -1 at the end of data.
    int Peek(std::size_t offset = 0);
    // Skips the bytes from 0 to 32 before a token; stops at the end of data.
    void SkipBlanks();
    // The bytes from the start of the next token on, at most `maxLength` of
    // them, viewed in the buffer: valid until the next read.
    std::string_view TokenAhead(std::size_t maxLength);
    // Whether `ahead` holds all of the token that starts it.
    bool HoldsWholeToken(std::string_view ahead, std::size_t maxLength) const;
    // Whether the token at the start of `ahead` ends after `length` bytes.
    bool TokenEndsAt(std::string_view ahead, std::size_t length, std::size_t maxLength) const;
    // Takes the token at the start of `ahead`; valid until the next read.
    std::string_view TakeToken(std::string_view ahead, std::size_t maxLength);
    // ReadReal once the token is ahead.
    double ReadRealAhead(std::string_view ahead);
    void Flush();

    std::string Path_;
    TState State_ = TState::Closed;
    platform::TOwnedFile File_;
    std::size_t BufferSize_;
    std::unique_ptr<char[]> Buffer_;
    std::size_t Begin_ = 0;    // reading: next byte; writing: unused
    std::size_t End_ = 0;      // reading: end of the bytes read; writing: pending bytes
    bool SourceEnded_ = false; // no further byte from the file, or a Ctrl-Z seen
    uint64_t Consumed_ = 0;    // reading: bytes of the file dropped from the buffer
    std::string Token_;        // a token longer than what the buffer holds
};

} // namespace geninst
