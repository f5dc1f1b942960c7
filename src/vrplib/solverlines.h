// The lines of a file that a solver wrote, as the solvers' own readers take
// them: a UTF-8 byte-order mark at the start is skipped, and a line ends at
// LF, at CR LF or at a CR alone. The file is read in blocks; each line is
// held whole.
#pragma once

#include "platform/file.h"

#include <cstdint>
#include <string>

namespace geninst {

class TSolverFileLines {
public:
    // Raises TIOError when the file cannot be opened.
    explicit TSolverFileLines(const std::string& path);
    ~TSolverFileLines(); // closes without raising
    TSolverFileLines(const TSolverFileLines&) = delete;
    TSolverFileLines& operator=(const TSolverFileLines&) = delete;

    // The next line without its end; false at the end of the file. Raises
    // TIOError when the file cannot be read.
    bool Next(std::string& line);
    // The line that Next gave last, counted from 1.
    int32_t Number() const { return Number_; }

private:
    // Reads on until `count` bytes are unread or the file ends; returns how
    // many are unread.
    std::size_t Fill(std::size_t count);

    static constexpr std::size_t BufferSize = 16 * 1024;
    std::string Path_;
    platform::TFileHandle File_ = platform::NoFile;
    char Buffer_[BufferSize];
    std::size_t Begin_ = 0; // the next unread byte
    std::size_t End_ = 0;   // the end of the bytes read
    bool Ended_ = false;
    int32_t Number_ = 0;
};

} // namespace geninst
