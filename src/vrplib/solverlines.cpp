#include "vrplib/solverlines.h"

#include "base/failures.h"

#include <algorithm>
#include <cstring>

namespace geninst {

namespace {

constexpr char LF = 10;
constexpr char CR = 13;
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

TSolverFileLines::TSolverFileLines(const std::string& path) : Path_(path) {
    if (const int32_t code = platform::OpenFileForReading(path, File_))
        throw TIOError(code, {path, 0, {}});
    try {
        if (Fill(3) >= 3 && std::memcmp(Buffer_, ByteOrderMark, 3) == 0) Begin_ = 3;
    } catch (const TIOError&) {
        platform::CloseFile(File_); // no destructor runs for what is not made
        throw;
    }
}

TSolverFileLines::~TSolverFileLines() {
    platform::CloseFile(File_);
}

std::size_t TSolverFileLines::Fill(std::size_t count) {
    if (End_ - Begin_ >= count || Ended_) return End_ - Begin_;
    std::memmove(Buffer_, Buffer_ + Begin_, End_ - Begin_);
    End_ -= Begin_;
    Begin_ = 0;
    while (End_ < count && !Ended_) {
        std::size_t read = 0;
        if (const int32_t code = platform::ReadFile(File_, Buffer_ + End_, BufferSize - End_, read))
            throw TIOError(code, {Path_, Number_ + 1, {}});
        End_ += read;
        Ended_ = read == 0;
    }
    return End_;
}

bool TSolverFileLines::Next(std::string& line) {
    line.clear();
    if (Fill(1) == 0) return false;
    for (;;) {
        const char* begin = Buffer_ + Begin_;
        const char* end = Buffer_ + End_;
        const char* stop = std::find_if(begin, end, [](char c) { return c == LF || c == CR; });
        line.append(begin, stop);
        Begin_ = static_cast<std::size_t>(stop - Buffer_);
        if (stop != end) {
            ++Begin_;
            if (*stop == CR && Fill(1) > 0 && Buffer_[Begin_] == LF) ++Begin_;
            break;
        }
        if (Fill(1) == 0) break; // the last line, without a line end
    }
    ++Number_;
    return true;
}

} // namespace geninst
