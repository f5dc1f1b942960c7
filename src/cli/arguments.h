// The arguments of a command as it declares them, in a table, and what a
// command line gave them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geninst::cli {

enum class TArgumentKind : uint8_t {
    Option,     // --name VALUE, or --name=VALUE
    Flag,       // --name alone, or --name=true|false|1|0
    Positional, // a word of its own
};

// How the usage line shows an argument.
enum class TUsageMark : uint8_t {
    Plain,    // in brackets, unless it is a positional or required
    Required, // bare, though the parser does not hold the line to it: it is
              // one way of two to give what the command needs
    Or,       // bare, and what follows it is the other way: "PRESET | --a A"
};

// One argument, given at most once unless it is repeatable.
struct TArgument {
    const char* Name;      // "--sol", or a positional's name, "PRESET"
    const char* ValueName; // the value's name in the help, "FILE"; "" for none
    const char* Description;
    TArgumentKind Kind = TArgumentKind::Option;
    bool Required = false;
    const char* Choices = nullptr;  // the only values it takes, separated by commas
    const char* Excludes = nullptr; // the option that may not come with it
    TUsageMark Usage = TUsageMark::Plain;
    // An option given any number of times, each value kept; a positional
    // that takes every word left (a command to run, with its own words).
    bool Repeatable = false;
};

// A command's arguments, in the order its help lists them.
using TArguments = std::span<const TArgument>;

// What a command line gave each of a command's arguments: every value, in
// the order given (a flag's value is "true" unless "=" gives one).
class TGivenArguments {
public:
    explicit TGivenArguments(TArguments arguments)
        : Arguments_(arguments), Values_(arguments.size()) {}

    TArguments Arguments() const { return Arguments_; }
    // Each takes an argument of the table by its constant (a name that is
    // not one does not compile); one that is not in the table is a fault of
    // the program, raised as std::logic_error. Only the constant's name goes
    // further, so that the constant itself is not kept in the program.
    bool Given(const TArgument& key) const { return !Values(key).empty(); }
    // The value given; empty when there is none.
    const std::string& Value(const TArgument& key) const { return ValueNamed(key.Name); }
    // A flag given with a value that says yes ("--json" alone does).
    bool Flag(const TArgument& key) const { return FlagNamed(key.Name); }

    const std::vector<std::string>& Values(const TArgument& key) const {
        return Values_[IndexOf(key.Name)];
    }
    std::vector<std::string>& ValuesAt(std::size_t index) { return Values_[index]; }
    const std::vector<std::string>& ValuesAt(std::size_t index) const { return Values_[index]; }

private:
    std::size_t IndexOf(const char* name) const;
    const std::string& ValueNamed(const char* name) const;
    bool FlagNamed(const char* name) const;

    TArguments Arguments_;
    std::vector<std::vector<std::string>> Values_;
};

// What a flag's value says: "true" or "1" for yes, "false" or "0" for no;
// nothing for any other value.
std::optional<bool> FlagValue(const std::string& value);

// "a, b or c" of the choices "a,b,c".
std::string ChoicesText(std::string_view choices);

} // namespace geninst::cli
