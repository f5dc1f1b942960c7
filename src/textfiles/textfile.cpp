#include "textfiles/textfile.h"

#include "textfiles/failures.h"
#include "textfiles/numbertext.h"

#include <cstring>
#include <utility>

namespace geninst {

namespace {

constexpr char LF = 10;
constexpr char CR = 13;
constexpr char CtrlZ = 26; // the data end at the first one
constexpr int EndOfData = -1;

void Check(int32_t code) {
    if (code != 0) throw TIOError(code);
}

} // namespace

TTextFile::TTextFile() : Buffer_(new char[BufferSize]) {}

TTextFile::~TTextFile() {
    Release();
}

void TTextFile::Release() noexcept {
    if (State_ == TState::Closed) return;
    // Best effort: a failure that ends a command has already been raised.
    if (State_ == TState::Writing && End_ > 0) platform::WriteFile(File_, Buffer_.get(), End_);
    platform::CloseFile(File_);
    State_ = TState::Closed;
    File_ = platform::NoFile;
}

void TTextFile::Open(const std::string& path, TState state) {
    Release();
    Path_ = path;
    Begin_ = End_ = 0;
    Consumed_ = 0;
    SourceEnded_ = false;
    if (state == TState::Reading)
        Check(platform::OpenFileForReading(path, File_));
    else
        Check(platform::CreateFileForWriting(path, File_));
    State_ = state;
}

void TTextFile::OpenForReading(const std::string& path) {
    Open(path, TState::Reading);
}
void TTextFile::OpenForWriting(const std::string& path) {
    Open(path, TState::Writing);
}

void TTextFile::RequireState(TState state) const {
    if (State_ == state) return;
    if (State_ == TState::Closed) throw TIOError(io_code::FileNotOpen);
    throw TIOError(state == TState::Reading ? io_code::NotOpenForInput : io_code::NotOpenForOutput);
}

std::size_t TTextFile::Fill(std::size_t count) {
    while (End_ - Begin_ < count && !SourceEnded_) {
        if (End_ == BufferSize) {
            std::memmove(Buffer_.get(), Buffer_.get() + Begin_, End_ - Begin_);
            Consumed_ += Begin_;
            End_ -= Begin_;
            Begin_ = 0;
        }
        std::size_t read = 0;
        Check(platform::ReadFile(File_, Buffer_.get() + End_, BufferSize - End_, read));
        if (read == 0) SourceEnded_ = true;
        End_ += read;
    }
    return End_ - Begin_;
}

int TTextFile::Peek(std::size_t offset) {
    if (End_ - Begin_ <= offset && Fill(offset + 1) <= offset) return EndOfData;
    const char c = Buffer_[Begin_ + offset];
    return c == CtrlZ ? EndOfData : static_cast<unsigned char>(c);
}

std::string TTextFile::ReadToken(std::size_t maxLength) {
    RequireState(TState::Reading);
    int c;
    while ((c = Peek()) != EndOfData && c <= ' ')
        ++Begin_;
    std::string token;
    while (token.size() < maxLength && (c = Peek()) > ' ') {
        token += static_cast<char>(c);
        ++Begin_;
    }
    return token;
}

int32_t TTextFile::ReadInteger() {
    std::string token = ReadToken(MaxIntegerTokenLength);
    int32_t value = 0;
    if (!token.empty() && ParseIntegerToken(token, value) != TTokenResult::Ok)
        throw TIOError(io_code::InvalidNumber);
    return value;
}

double TTextFile::ReadReal() {
    std::string token = ReadToken(MaxRealTokenLength);
    double value = 0;
    if (token.empty()) return value;
    switch (ParseRealToken(token, value)) {
    case TTokenResult::Ok:
        return value;
    case TTokenResult::Overflow:
        throw TOverflowError();
    case TTokenResult::Invalid:
        break;
    }
    throw TIOError(io_code::InvalidNumber);
}

std::string TTextFile::ReadLine() {
    RequireState(TState::Reading);
    std::string line;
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
    while (Fill(1) > 0) {
        const char* begin = Buffer_.get() + Begin_;
        const std::size_t available = End_ - Begin_;
        const char* lf = static_cast<const char*>(std::memchr(begin, LF, available));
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

bool TTextFile::AtEndOfFile() {
    RequireState(TState::Reading);
    return Peek() == EndOfData;
}

void TTextFile::WriteText(std::string_view text) {
    RequireState(TState::Writing);
    if (text.size() > BufferSize - End_) {
        Flush();
        if (text.size() >= BufferSize) {
            Check(platform::WriteFile(File_, text.data(), text.size()));
            return;
        }
    }
    std::memcpy(Buffer_.get() + End_, text.data(), text.size());
    End_ += text.size();
}

void TTextFile::WriteLine(std::string_view text) {
    WriteText(text);
    WriteText("\r\n");
}

void TTextFile::Flush() {
    const std::size_t pending = End_;
    End_ = 0; // what a failed write did not take is lost with it
    Check(platform::WriteFile(File_, Buffer_.get(), pending));
}

void TTextFile::Close() {
    if (State_ == TState::Closed) throw TIOError(io_code::FileNotOpen);
    const TState state = State_;
    State_ = TState::Closed;
    const platform::TFileHandle file = std::exchange(File_, platform::NoFile);
    int32_t code = 0;
    if (state == TState::Writing && End_ > 0) {
        code = platform::WriteFile(file, Buffer_.get(), End_);
        End_ = 0;
    }
    const int32_t closeCode = platform::CloseFile(file);
    Check(code != 0 ? code : closeCode);
}

} // namespace geninst
