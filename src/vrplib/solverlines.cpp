#include "vrplib/solverlines.h"

#include "base/failures.h"
#include "vrplib/solutionfile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <emmintrin.h>

namespace geninst {

namespace {

constexpr char LF = 10;
constexpr char CR = 13;
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// The first LF or CR from `begin` on, or `end`: sixteen bytes at a time
// (SSE2, part of every x86-64) while sixteen are left.
const char* LineEnd(const char* begin, const char* end) {
    const __m128i lf = _mm_set1_epi8(LF), cr = _mm_set1_epi8(CR);
    for (; end - begin >= 16; begin += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        if (ends != 0) return begin + std::countr_zero(ends);
    }
    return std::find_if(begin, end, [](char c) { return c == LF || c == CR; });
}

} // namespace

TSolverFileLines::TSolverFileLines(const std::string& path, int64_t counted)
    : Path_(path), Number_(counted) {
    if (const int32_t code = platform::OpenFileForReading(path, File_))
        throw TIOError(code, {path, 0, {}});
    // A failure here closes the file too: File_ is made already.
    if (Fill(3) >= 3 && std::memcmp(Buffer_, ByteOrderMark, 3) == 0) Begin_ = 3;
}

std::size_t TSolverFileLines::Fill(std::size_t count) {
    if (End_ - Begin_ >= count || Ended_) return End_ - Begin_;
    std::memmove(Buffer_, Buffer_ + Begin_, End_ - Begin_);
    End_ -= Begin_;
    Begin_ = 0;
    while (End_ < count && !Ended_) {
        std::size_t read = 0;
        if (const int32_t code =
                platform::ReadFile(File_.Handle(), Buffer_ + End_, BufferSize - End_, read))
            throw TIOError(code, {Path_, Number_ + 1, {}});
        End_ += read;
        Ended_ = read == 0;
    }
    return End_;
}

void TSolverFileLines::Keep(const char* bytes, std::size_t count) {
    if (count > MaxSolverLineLength - Long_.size())
        throw TSolutionFileError(Path_, Number_ + 1, "a line longer than 64 MiB", {},
                                 "no solution has lines so long: give the solver's solution file");
    if (count > Long_.capacity() - Long_.size()) {
        // Doubled while short; past a mebibyte, room for the longest line at
        // once, so that no copy of a long line is held beside it.
        constexpr std::size_t Doubled = std::size_t{1} << 20;
        const std::size_t needed = Long_.size() + count;
        Long_.reserve(needed <= Doubled ? std::max({needed, 2 * Long_.capacity(), BufferSize})
                                        : MaxSolverLineLength);
    }
    Long_.insert(Long_.end(), bytes, bytes + count);
}

bool TSolverFileLines::Next(std::string_view& line) {
    if (Fill(1) == 0) return false;
    Long_.clear();
    for (;;) {
        const char* begin = Buffer_ + Begin_;
        const char* end = Buffer_ + End_;
        const char* stop = LineEnd(begin, end);
        const auto length = static_cast<std::size_t>(stop - begin);
        // A line that the buffer holds with its end (and the LF after a CR,
        // if one follows) is given where it is.
        if (Long_.empty() && stop != end && (*stop == LF || stop + 1 != end)) {
            Begin_ += length + 1 + (*stop == CR && stop[1] == LF);
            line = {begin, length};
            ++Number_;
            return true;
        }
        Keep(begin, length);
        Begin_ += length;
        if (stop != end) {
            ++Begin_;
            if (*stop == CR && Fill(1) > 0 && Buffer_[Begin_] == LF) ++Begin_;
            break;
        }
        if (Fill(1) == 0) break; // the last line, without a line end
    }
    line = {Long_.data(), Long_.size()};
    ++Number_;
    return true;
}

} // namespace geninst
