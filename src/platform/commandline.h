// What a command-line program needs of its system beyond the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace geninst {

// Readies standard output and standard error for the program's UTF-8 text
// (on Windows: the console shows UTF-8, and "\n" is written as it is) and
// for a reader that goes away (a write to its pipe fails, without a signal
// that ends the program), and returns the program's arguments, without its
// own name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// What became of bytes written to a standard stream.
enum class TStreamWrite {
    Written,    // all of them; a stream that is closed takes them as nothing
    ReaderGone, // a pipe whose reader has closed it: nothing more is wanted
    Failed,     // a full disk, an I/O error: they are lost
};

// Writes `bytes` to the process's standard output, or standard error, whole.
TStreamWrite WriteStandardOutput(std::string_view bytes);
TStreamWrite WriteStandardError(std::string_view bytes);

// Whether standard error is a terminal (on Windows a console), where a line
// that is rewritten in place shows how far a long command has come.
bool StandardErrorIsTerminal();

// `path` made absolute against the working folder.
std::string AbsolutePath(const std::string& path);

} // namespace geninst
