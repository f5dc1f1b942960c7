/*
 * Reads or writes one text file through a single buffer. While reading, Begin_ and End_ bound the
 * bytes not taken yet: Fill adds more behind them, and the token and line readers look ahead, then
 * move Begin_, stopping at a Ctrl-Z. While writing, End_ counts the pending bytes, which leave
 * through Flush, Close or Release. An open must succeed first, since State_ decides which calls
 * raise. Check turns platform codes into TIOError; Release ignores them, as the destructor must
 * not raise.
 */
#include "textfiles/textfile.h"

#include "base/failures.h"
#include "textfiles/numbertext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace geninst {

namespace {

constexpr char LF = 10;
constexpr char CR = 13;
constexpr char CtrlZ = TTextFile::EndOfDataMark;
constexpr int EndOfData = -1;

// Tokens are made of the bytes from 33 to 255.
bool IsTokenByte(char c) {
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and pass for a
    // blank.
    return static_cast<unsigned char>(c) > ' ';
}

} // namespace

// A size of 0 or 1 becomes 2, as ReadLine needs a CR and the byte after it together. With one
// byte, Fill would ask for a read of zero bytes and take the answer for the end of the file.
TTextFile::TTextFile(std::size_t bufferSize)
    : BufferSize_(std::max<std::size_t>(bufferSize, 2)), Buffer_(new char[BufferSize_]) {}

TTextFile::~TTextFile() {
    Release();
}

void TTextFile::Release() noexcept {
    if (State_ == TState::Closed) return;
    // Best effort: a failure that ends a command has already been raised.
    if (State_ == TState::Writing && End_ > 0)
        platform::WriteFile(File_.Handle(), Buffer_.get(), End_);
    File_.Close();
    State_ = TState::Closed;
}

// The old file is released before End_ is reset, so its pending bytes still go to it. After a
// failed open the object is closed, but Path_ already names the file for the error.
int32_t TTextFile::Open(const std::string& path, TState state,
                        int32_t (*open)(const std::string&, platform::TFileHandle&)) {
    Release();
    Path_ = path;
    Begin_ = End_ = 0;
    Consumed_ = 0;
    SourceEnded_ = false;
    platform::TFileHandle handle = platform::NoFile;
    const int32_t code = open(path, handle);
    if (code == 0) {
        File_ = platform::TOwnedFile(handle);
        State_ = state;
    }
    return code;
}

void TTextFile::OpenForReading(const std::string& path) {
    Check(Open(path, TState::Reading, platform::OpenFileForReading));
}
void TTextFile::OpenForWriting(const std::string& path) {
    Check(Open(path, TState::Writing, platform::CreateFileForWriting));
}

std::string TTextFile::OpenNewBeside(const std::string& path) {
    std::random_device random;
    return OpenNewBeside(path, [&random] { return static_cast<uint32_t>(random()); });
}

std::string TTextFile::OpenNewBeside(const std::string& path,
                                     const std::function<uint32_t()>& draw) {
    // Only a taken name leads to another draw; other codes raise at once, and so does the
    // hundredth taken name.
    for (int attempt = 1;; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.new", static_cast<unsigned>(draw()));
        std::string name = path + suffix;
        const int32_t code = Open(name, TState::Writing, platform::CreateNewFileForWriting);
        // A failure names the file to be replaced: the new one is nobody's yet.
        Path_ = path;
        if (code == 0) return name;
        if (code != platform::NameTaken || attempt == 100) Check(code);
    }
}

bool TTextFile::IsNameBeside(std::string_view name, std::string_view fileName) {
    constexpr std::string_view End = ".new";
    constexpr std::size_t Digits = 8;
    // The length is tested first, which keeps the index and the substr in range. For "a.vrp" it
    // must be 5 + 1 + 8 + 4 = 18, as in "a.vrp.0000002a.new".
    if (name.size() != fileName.size() + 1 + Digits + End.size() || !name.starts_with(fileName) ||
        name[fileName.size()] != '.' || !name.ends_with(End))
        return false;
    const std::string_view digits = name.substr(fileName.size() + 1, Digits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void TTextFile::FailState(TState state) const {
    if (State_ == TState::Closed) throw TIOError(io_code::FileNotOpen, {Path_, 0, {}});
    throw TIOError(state == TState::Reading ? io_code::NotOpenForInput : io_code::NotOpenForOutput,
                   {Path_, 0, {}});
}

void TTextFile::Check(int32_t code) const {
    if (code != 0) throw TIOError(code, {Path_, 0, {}});
}

int64_t TTextFile::LineAt(uint64_t offset) const {
    // Counted only when a failure asks for it, from a reading of its own,
    // so that the reading loops carry no count.
    platform::TOwnedFile file;
    if (platform::OpenFileForReading(Path_, file) != 0) return 0;
    char buffer[16 * 1024];
    int64_t line = 1;
    for (uint64_t left = offset; left > 0;) {
        std::size_t read = 0;
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(left, sizeof buffer));
        if (platform::ReadFile(file.Handle(), buffer, want, read) != 0 || read == 0) {
            line = 0;
            break;
        }
        line += std::count(buffer, buffer + read, LF);
        left -= read;
    }
    return line;
}

TFailurePlace TTextFile::Place() const {
    return {Path_, State_ == TState::Reading ? LineAt(ReadPosition()) : 0, {}};
}

TFailurePlace TTextFile::PlaceOfToken(std::string_view token) const {
    // The token has just been taken: it ends at the read position.
    return {Path_, LineAt(ReadPosition() - token.size()), std::string(token)};
}

// A read may bring fewer bytes than asked, so only a read of none means the end. `count` must not
// exceed BufferSize_, or a full buffer would leave no room to read into. Views into the buffer go
// stale here.
std::size_t TTextFile::Fill(std::size_t count) {
    while (End_ - Begin_ < count && !SourceEnded_) {
        if (End_ == BufferSize_) {
            // With size 8, Begin_ 6 and End_ 8, two bytes move to the front, six become free and
            // Consumed_ grows by 6, which keeps ReadPosition the same.
            std::memmove(Buffer_.get(), Buffer_.get() + Begin_, End_ - Begin_);
            Consumed_ += Begin_;
            End_ -= Begin_;
            Begin_ = 0;
        }
        std::size_t read = 0;
        Check(platform::ReadFile(File_.Handle(), Buffer_.get() + End_, BufferSize_ - End_, read));
        if (read == 0) SourceEnded_ = true;
        End_ += read;
    }
    return End_ - Begin_;
}

// Takes nothing, so the end of data is reported again on the next call. The unsigned cast keeps
// byte 255 apart from -1.
int TTextFile::Peek(std::size_t offset) {
    if (End_ - Begin_ <= offset && Fill(offset + 1) <= offset) return EndOfData;
    const char c = Buffer_[Begin_ + offset];
    return c == CtrlZ ? EndOfData : static_cast<unsigned char>(c);
}

void TTextFile::SkipBlanks() {
    while (Begin_ < End_ || Fill(1) > 0) {
        const char c = Buffer_[Begin_];
        // Line ends are blanks too, so the token may lie on a later line. Ctrl-Z is below ' ' and
        // would be skipped without its own test.
        if (IsTokenByte(c) || c == CtrlZ) return;
        ++Begin_;
    }
}

std::string_view TTextFile::TokenAhead(std::size_t maxLength) {
    RequireState(TState::Reading);
    SkipBlanks();
    // Asks for maxLength bytes so that a token near the buffer's end is seen whole, within what
    // Fill can hold.
    if (End_ - Begin_ < maxLength) Fill(std::min(maxLength, BufferSize_));
    return {Buffer_.get() + Begin_, std::min(End_ - Begin_, maxLength)};
}

// Matters when the token runs to the end of `ahead`. One longer than maxLength is cut there, and
// its rest is left for the next read.
bool TTextFile::HoldsWholeToken(std::string_view ahead, std::size_t maxLength) const {
    // Only a buffer shorter than the longest token leaves it cut short.
    return ahead.size() == maxLength || SourceEnded_;
}

std::string_view TTextFile::TakeToken(std::string_view ahead, std::size_t maxLength) {
    std::size_t length = 0;
    while (length < ahead.size() && IsTokenByte(ahead[length]))
        ++length;
    if (length < ahead.size() || HoldsWholeToken(ahead, maxLength)) {
        Begin_ += length;
        return ahead.substr(0, length);
    }
    // The token goes on beyond the buffer: gathered a byte at a time.
    Token_.clear();
    // Begin_ still stands on the token's first byte, so this starts over; `ahead` goes stale once
    // Peek refills the buffer.
    for (int c; Token_.size() < maxLength && (c = Peek()) > ' '; ++Begin_)
        Token_ += static_cast<char>(c);
    return Token_;
}

int32_t TTextFile::ReadInteger() {
    const std::string_view token =
        TakeToken(TokenAhead(MaxIntegerTokenLength), MaxIntegerTokenLength);
    // At the end of data the token is empty and the result is 0, without a failure.
    int32_t value = 0;
    if (!token.empty() && ParseIntegerToken(token, value) != TTokenResult::Ok)
        throw TIOError(io_code::InvalidNumber, PlaceOfToken(token));
    return value;
}

bool TTextFile::TokenEndsAt(std::string_view ahead, std::size_t length,
                            std::size_t maxLength) const {
    return length < ahead.size() ? !IsTokenByte(ahead[length]) : HoldsWholeToken(ahead, maxLength);
}

double TTextFile::ReadReal() {
    return ReadRealAhead(TokenAhead(MaxRealTokenLength));
}

double TTextFile::ReadRealAhead(std::string_view ahead) {
    double value = 0;
    // A plain decimal, nearly every number, is read where it lies, in one pass.
    const std::size_t plain = ParsePlainRealStart(ahead, value);
    if (plain > 0 && TokenEndsAt(ahead, plain, MaxRealTokenLength)) {
        Begin_ += plain;
        return value;
    }
    const std::string_view token = TakeToken(ahead, MaxRealTokenLength);
    if (token.empty()) return 0;
    switch (ParseRealToken(token, value)) {
    case TTokenResult::Ok:
        return value;
    case TTokenResult::Overflow:
        throw TOverflowError(PlaceOfToken(token));
    case TTokenResult::Invalid:
        break;
    }
    throw TIOError(io_code::InvalidNumber, PlaceOfToken(token));
}

char* TTextFile::ReadRealText(char* out, const TRegionalSettings& settings) {
    RequireState(TState::Reading);
    // The usual number lies whole in the buffer: it is written from there,
    // without filling the buffer first.
    const char* const bytes = Buffer_.get();
    std::size_t start = Begin_;
    while (start < End_ && !IsTokenByte(bytes[start]) && bytes[start] != CtrlZ)
        ++start;
    const std::string_view ahead(bytes + start, std::min(End_ - start, MaxRealTokenLength));
    char* end = out;
    // Begin_ and `out` stay put until the token's end is certain. A number cut by the buffer's end
    // is read again by ReadReal, and its text overwrites this one.
    const std::size_t plain = PlainRealText(ahead, settings.DecimalSeparator, end);
    if (plain > 0 && TokenEndsAt(ahead, plain, MaxRealTokenLength)) {
        Begin_ = start + plain;
        return end;
    }
    return WriteRealText(out, ReadReal(), settings);
}

std::string TTextFile::ReadLine() {
    RequireState(TState::Reading);
    std::string line;
    // Leaves the line end for SkipLine; without that call the next ReadLine gives an empty string.
    for (int c; (c = Peek()) != EndOfData && c != LF; ++Begin_) {
        if (c == CR) {
            if (Peek(1) == LF) break; // the line end stays unread
            continue;                 // a CR on its own is dropped
        }
        line += static_cast<char>(c);
    }
    return line;
}

void TTextFile::SkipLine() {
    RequireState(TState::Reading);
    // Most lines end right after what was read from them.
    const char* const next = Buffer_.get() + Begin_;
    if (End_ - Begin_ >= 2 && next[0] == CR && next[1] == LF) {
        Begin_ += 2;
        return;
    }
    while (Fill(1) > 0) {
        const char* begin = Buffer_.get() + Begin_;
        const std::size_t available = End_ - Begin_;
        const char* lf = static_cast<const char*>(std::memchr(begin, LF, available));
        // A Ctrl-Z after the LF belongs to a later line, so only the bytes before the LF are
        // searched for one.
        const std::size_t span = lf ? static_cast<std::size_t>(lf - begin) : available;
        if (const void* stop = std::memchr(begin, CtrlZ, span)) {
            Begin_ += static_cast<std::size_t>(static_cast<const char*>(stop) - begin);
            return; // a Ctrl-Z is never passed
        }
        if (lf) {
            Begin_ += span + 1;
            return;
        }
        Begin_ = End_;
    }
}

bool TTextFile::AtEndOfLine() {
    RequireState(TState::Reading);
    const int c = Peek();
    return c == EndOfData || c == CR;
}

bool TTextFile::AtEndOfFileSlowly() {
    RequireState(TState::Reading);
    return Peek() == EndOfData;
}

void TTextFile::WriteText(std::string_view text) {
    RequireState(TState::Writing);
    // Pending bytes go out first to keep the order. With size 8 and 5 pending, a text of 4 flushes
    // and is then copied; one of 8 is written directly.
    if (text.size() > BufferSize_ - End_) {
        Flush();
        if (text.size() >= BufferSize_) {
            Check(platform::WriteFile(File_.Handle(), text.data(), text.size()));
            return;
        }
    }
    std::memcpy(Buffer_.get() + End_, text.data(), text.size());
    End_ += text.size();
}

// The room is not counted as used: another write before WroteInRoom would overwrite what was put
// there.
std::span<char> TTextFile::WriteRoom(std::size_t least) {
    RequireState(TState::Writing);
    if (BufferSize_ - End_ < least) Flush();
    return {Buffer_.get() + End_, BufferSize_ - End_};
}

void TTextFile::WriteLine(std::string_view text) {
    RequireState(TState::Writing);
    if (text.size() + 2 <= BufferSize_ - End_) { // the usual line: one copy
        char* const pending = Buffer_.get() + End_;
        std::memcpy(pending, text.data(), text.size());
        pending[text.size()] = CR;
        pending[text.size() + 1] = LF;
        End_ += text.size() + 2;
        return;
    }
    WriteText(text);
    WriteText("\r\n");
}

void TTextFile::Flush() {
    const std::size_t pending = End_;
    // Cleared before Check can raise, or Close and Release would write the same bytes again.
    End_ = 0; // what a failed write did not take is lost with it
    Check(platform::WriteFile(File_.Handle(), Buffer_.get(), pending));
}

void TTextFile::FlushToDisk() {
    RequireState(TState::Writing);
    Flush();
    Check(platform::FlushFileToDisk(File_.Handle()));
}

void TTextFile::Close() {
    if (State_ == TState::Closed) throw TIOError(io_code::FileNotOpen, {Path_, 0, {}});
    const TState state = State_;
    // State_ and File_ are given up before anything can fail, so an error leaves a closed object
    // and the destructor writes nothing again.
    State_ = TState::Closed;
    platform::TOwnedFile file = std::move(File_);
    int32_t code = 0;
    if (state == TState::Writing && End_ > 0) {
        code = platform::WriteFile(file.Handle(), Buffer_.get(), End_);
        End_ = 0;
    }
    // Closed even when the write failed; that earlier failure is the one raised.
    const int32_t closeCode = file.Close();
    Check(code != 0 ? code : closeCode);
}

} // namespace geninst
