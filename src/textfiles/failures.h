// The failures that end a command. Commands raise them and never catch them;
// only the window's failure box and the command line's main do.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace geninst {

class TFailure : public std::exception {
public:
    explicit TFailure(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// A failed file operation or a number token that breaks its syntax.
class TIOError : public TFailure {
public:
    explicit TIOError(int32_t code);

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
    TOverflowError();
};

// Input outside the fixed tables of the data model (points, records).
class TRangeError : public TFailure {
public:
    using TFailure::TFailure;
};

// A tmp folder path that would break out of the plot script's double quotes
// (a backquote, a double quote or a control character).
class TUnsafePathError : public TFailure {
public:
    TUnsafePathError() : TFailure("Caractère interdit dans le chemin du dossier tmp") {}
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
