// The failures that end a command. Commands raise them and never catch them;
// only the window's failure box and the command line's main do.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace geninst {

// What a failure concerns, as far as it is known: the file or folder, and for
// a failure while reading a text file the line and the token.
struct TFailurePlace {
    std::string Path;
    int64_t Line = 0; // counted from 1; 0 when not known
    std::string Token;
};

class TFailure : public std::exception {
public:
    explicit TFailure(std::string message, TFailurePlace place = {})
        : Message(std::move(message)), Place(std::move(place)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    // What the failure box shows; the place is not part of it.
    std::string Message;
    TFailurePlace Place;
};

// A failed file operation or a number token that breaks its syntax.
class TIOError : public TFailure {
public:
    explicit TIOError(int32_t code, TFailurePlace place = {});

    int32_t Code;
};

// A text of the window that is no integer.
class TConversionError : public TFailure {
public:
    explicit TConversionError(const std::string& text);
};

// A real token beyond the range of a double.
class TOverflowError : public TFailure {
public:
    explicit TOverflowError(TFailurePlace place = {});
};

// Input outside the fixed tables of the data model (points, records).
class TRangeError : public TFailure {
public:
    using TFailure::TFailure;
};

// An instance that a command cannot take: A or B negative, or more than
// `Limit` points, "Instance hors limites : A=.. B=.. (au plus <Limit> points)".
class TInstanceSizeError : public TRangeError {
public:
    TInstanceSizeError(int32_t A, int32_t B, int32_t limit);

    int32_t Limit;
};

// A tmp folder path that would break out of the plot script's double quotes
// (a backquote, a double quote or a control character).
class TUnsafePathError : public TFailure {
public:
    explicit TUnsafePathError(TFailurePlace place = {})
        : TFailure("Caractère interdit dans le chemin du dossier tmp", std::move(place)) {}
};

// A tmp folder path that the plot script cannot name in the bytes gnuplot
// reads file names in (on Windows the ANSI code page), not even by its short
// name. Place: the folder, and the first character beyond the code page.
class TCodePageError : public TFailure {
public:
    TCodePageError(const std::string& shownFolder, const std::string& character, unsigned codePage,
                   TFailurePlace place);

    unsigned CodePage;
};

// A plot that cannot start: the window's gnuplot front end could not be
// started, or finds no gnuplot to run. Place: the program.
class TStartError : public TFailure {
public:
    using TFailure::TFailure;
};

// The message that belongs to an I/O error code.
std::string IOErrorMessage(int32_t code);

// The text that the failure box shows for a message: a "." is appended when
// the last character's code is above that of "." (so after letters and digits).
std::string FailureBoxText(const std::string& message);

// The I/O error codes that the system itself raises.
namespace io_code {
constexpr int32_t FileNotFound = 2;
constexpr int32_t PathNotFound = 3;
constexpr int32_t TooManyOpenFiles = 4;
constexpr int32_t AccessDenied = 5;
constexpr int32_t FileNotOpen = 103;
constexpr int32_t NotOpenForInput = 104;
constexpr int32_t NotOpenForOutput = 105;
constexpr int32_t InvalidNumber = 106;
} // namespace io_code

} // namespace geninst
