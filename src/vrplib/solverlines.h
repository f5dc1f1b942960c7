// The lines of a file that a solver wrote, as the solvers' own readers take
// them: a UTF-8 byte-order mark at the start is skipped, and a line ends at
// LF, at CR LF or at a CR alone. The file is read in blocks; each line is
// held whole, up to MaxSolverLineLength bytes: a longer one is no
// solution's (a route of every customer of the largest instance takes a few
// kilobytes), and reading it stops there.
#pragma once

#include "platform/file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

constexpr std::size_t MaxSolverLineLength = std::size_t{64} << 20; // 64 MiB

class TSolverFileLines {
public:
    // Raises TIOError when the file cannot be opened. The lines are counted
    // on from `counted` (0: the first is line 1), so that the counts past
    // 2^31 can be tried without so many lines.
    explicit TSolverFileLines(const std::string& path, int64_t counted = 0);
    // The file closes without raising when the lines go.
    TSolverFileLines(const TSolverFileLines&) = delete;
    TSolverFileLines& operator=(const TSolverFileLines&) = delete;

    // The next line without its end, valid until the next call; false at
    // the end of the file. Raises TIOError when the file cannot be read, and
    // TSolutionFileError for a line longer than MaxSolverLineLength.
    bool Next(std::string_view& line);
    // The line that Next gave last, counted from 1.
    int64_t Number() const { return Number_; }
    const std::string& Path() const { return Path_; }

private:
    // Reads on until `count` bytes are unread or the file ends; returns how
    // many are unread.
    std::size_t Fill(std::size_t count);
    // Appends to the line held in Long_.
    void Keep(const char* bytes, std::size_t count);

    static constexpr std::size_t BufferSize = 16 * 1024;
    std::string Path_;
    platform::TOwnedFile File_;
    char Buffer_[BufferSize];
    std::size_t Begin_ = 0; // the next unread byte
    std::size_t End_ = 0;   // the end of the bytes read
    bool Ended_ = false;
    int64_t Number_ = 0;
    // A line that the buffer does not hold whole.
    std::vector<char> Long_;
};

} // namespace geninst
