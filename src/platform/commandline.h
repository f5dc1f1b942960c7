// What a command-line program needs of its system beyond the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace geninst {

// Readies standard output and standard error for the program's UTF-8 text
// (on Windows: the console shows UTF-8, and "\n" is written as it is) and
// returns the program's arguments, without its own name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes `bytes` to the process's standard output, or standard error, whole
// (a stream that is closed takes nothing).
void WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);

// `path` made absolute against the working folder.
std::string AbsolutePath(const std::string& path);

} // namespace geninst
