/*
 * Reads a CVRP instance file line by line into a TCvrpInstance and stops with an exception at the
 * first line it cannot take. ReadCvrpInstance feeds each line to a TInstanceReader, whose current
 * section decides whether a line is a node entry or a keyword. DIMENSION sizes the node table, so
 * it has to come before the sections that fill the table. Finish then checks that nothing required
 * is absent and puts the depot first. Since each fault throws, a half-read instance does not reach
 * the caller.
 */
#include "vrplib/instancereader.h"

#include "textfiles/numbertext.h"
#include "vrplib/solutionwords.h"
#include "vrplib/solverlines.h"

#include <charconv>
#include <cmath>

namespace geninst {

using namespace solutionwords;

namespace {

// Where the reader stands. Header is also the state between two sections, and Ended is final,
// since Read drops the lines that follow it.
enum class TSection { Header, Coordinates, Demands, Depots, Ended };

// The nodes are held from DIMENSION on, before their lines are read: a
// bound far beyond the largest published instances keeps a wrong DIMENSION
// from taking the memory of billions of nodes.
constexpr int64_t MaxNodes = 1'000'000;

// A node of the file, by its number, before the depot is known.
struct TReadNode {
    double X = 0, Y = 0;
    int32_t Demand = 0;
    int64_t CoordinateLine = 0, DemandLine = 0; // 0 until its line is read
};

// The line number does two jobs: it tells whether the key was seen, and it lets the message about
// a second one point at the first.
struct TKeyLine {
    std::string Value;
    int64_t Line = 0; // 0 when the file has none
};

// A real number as a file writes it: digits with a point and an exponent at
// most, a sign before; no "inf" or "nan".
bool ReadReal(std::string_view word, double& value) {
    // std::from_chars takes a minus sign but no leading plus, so the plus is taken off here.
    if (word.starts_with('+')) word.remove_prefix(1);
    if (word.empty() || word.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up: for "1.5.2" the parse stops after "1.5" and the word is
    // refused. An exponent too large for a double, as in "1e999", fails by its error code.
    return result.ec == std::errc() && result.ptr == word.data() + word.size() &&
           std::isfinite(value);
}

// A state machine over the lines of one file. Read is called for the lines in order and Finish
// once after the last; Finish moves the instance out, so a reader serves a single file.
class TInstanceReader {
public:
    explicit TInstanceReader(std::string path) : Path_(std::move(path)) {}

    void Read(std::string_view text, int64_t line) {
        if (Section_ == TSection::Ended) return;
        std::string_view rest = text, first;
        if (!NextWord(rest, first)) return;
        // A number goes on the section; a word ends it.
        const bool number = IsDigit(first[0]) || first[0] == '-';
        // A minus counts as a number so that the -1 closing the depot list arrives here as an
        // entry and not as a keyword.
        if (number && Section_ != TSection::Header) return ReadEntry(text, line);
        if (number) Fail(line, "a number outside a section", first);
        if (Section_ == TSection::Depots) Fail(line, "the DEPOT_SECTION does not end with -1");
        // The open section is checked before the keyword is read, because StartSection replaces
        // both Section_ and SectionLine_, which that check and its message use. In the Header
        // state this call changes nothing.
        EndSection(line);
        ReadKeyword(text, line);
    }

    // Checks the file as a whole. An open section is closed first, so a file without an EOF line
    // is held to the same completeness rule as one with it.
    TCvrpInstance Finish(int64_t lastLine) {
        if (Section_ == TSection::Depots) Fail(lastLine, "the DEPOT_SECTION does not end with -1");
        // After EOF the last section was already checked when that word was read.
        if (Section_ != TSection::Ended) EndSection(lastLine);
        for (auto [key, name] : {std::pair{&Type_, "TYPE"},
                                 {&Dimension_, "DIMENSION"},
                                 {&EdgeWeightType_, "EDGE_WEIGHT_TYPE"}})
            if (key->Line == 0) Fail(lastLine, std::string("the file has no ") + name);
        for (auto [seen, name] : {std::pair{Coordinates_, "NODE_COORD_SECTION"},
                                  {Demands_, "DEMAND_SECTION"},
                                  {Depot_ != 0, "DEPOT_SECTION"}})
            if (!seen) Fail(lastLine, std::string("the file has no ") + name);
        Instance_.Name = Name_.Value;
        // The depot's number in the file is kept, because the reordering below loses it and
        // solutions may refer to nodes by file number.
        Instance_.DepotNode = Depot_;
        Instance_.Nodes.reserve(Read_.size());
        // The depot goes to index 0 and the others follow in file order: with 4 nodes and depot 3
        // the result holds nodes 3, 1, 2, 4. Depot_ is known to be set here, since the loop above
        // refuses 0.
        Instance_.Nodes.push_back(Node(Read_[Depot_ - 1]));
        for (std::size_t k = 0; k < Read_.size(); ++k)
            if (static_cast<int64_t>(k) + 1 != Depot_) Instance_.Nodes.push_back(Node(Read_[k]));
        return std::move(Instance_);
    }

private:
    // Throws in each case, so the code after a call can rely on the tested condition.
    [[noreturn]] void Fail(int64_t line, std::string message, std::string_view word = {}) const {
        throw TInstanceFileError(Path_, line, std::move(message), Shown(word));
    }

    static TCvrpNode Node(const TReadNode& read) { return {read.X, read.Y, read.Demand}; }

    // The value of "KEY : value" or "KEY: value", blanks and tabs around.
    void ReadKeyword(std::string_view text, int64_t line) {
        // Only the first colon splits the line, so a value may hold colons itself. Without a colon
        // the whole line is the key, which is how EOF and the section names are matched.
        const std::size_t colon = text.find(':');
        const std::string_view keyText =
            Trimmed(colon == std::string_view::npos ? text : text.substr(0, colon));
        const std::string key = Upper(keyText);
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view{} : Trimmed(text.substr(colon + 1));
        if (key == "EOF") {
            Section_ = TSection::Ended;
            return;
        }
        if (key == "NODE_COORD_SECTION" || key == "DEMAND_SECTION" || key == "DEPOT_SECTION")
            return StartSection(key, line);
        // The three sections that are taken have returned by now, so a name with this ending is
        // one the reader does not support.
        if (key.ends_with("_SECTION"))
            Fail(line, std::string(keyText) + " is not supported: " + SectionReason(key), keyText);
        if (colon == std::string_view::npos)
            Fail(line, Quoted(keyText) + " is neither a KEY : value line nor a section", keyText);
        // Not passed to Keep, so COMMENT may be repeated or left empty, unlike the keys below.
        if (key == "COMMENT") return;
        if (key == "NAME") return Keep(Name_, "NAME", value, line, keyText);
        if (key == "TYPE") {
            // Keep runs before the value is judged, so a repeated TYPE is reported as a repeat,
            // whatever its value.
            Keep(Type_, "TYPE", value, line, keyText);
            if (Upper(value) != "CVRP" && Upper(value) != "DCVRP")
                Fail(line, "TYPE : " + std::string(value) + " is not supported: CVRP and DCVRP are",
                     value);
            Instance_.Type = Upper(value);
            return;
        }
        if (key == "EDGE_WEIGHT_TYPE") {
            Keep(EdgeWeightType_, "EDGE_WEIGHT_TYPE", value, line, keyText);
            if (Upper(value) != "EUC_2D")
                Fail(line,
                     "EDGE_WEIGHT_TYPE : " + std::string(value) +
                         " is not supported: only EUC_2D, distances between the coordinates",
                     value);
            return;
        }
        if (key == "DIMENSION") {
            Keep(Dimension_, "DIMENSION", value, line, keyText);
            const int64_t dimension = Integer(value, line, "DIMENSION");
            // One node is the depot, so 2 is the smallest size with a customer.
            if (dimension < 2)
                Fail(line, "DIMENSION " + std::string(value) + " leaves no customer", value);
            if (dimension > MaxNodes)
                Fail(line,
                     "DIMENSION " + std::string(value) + " is beyond the " +
                         std::to_string(MaxNodes) + " nodes taken",
                     value);
            // Comes after both bounds, so memory is taken only for an accepted count. As Keep
            // refuses a second DIMENSION, the table keeps this size while the sections fill it.
            Read_.resize(static_cast<std::size_t>(dimension));
            return;
        }
        if (key == "CAPACITY") {
            Keep(Capacity_, "CAPACITY", value, line, keyText);
            Instance_.Capacity = static_cast<int32_t>(Integer(value, line, "CAPACITY"));
            return;
        }
        if (key == "VEHICLES") {
            Keep(Vehicles_, "VEHICLES", value, line, keyText);
            Instance_.Vehicles = static_cast<int32_t>(Integer(value, line, "VEHICLES"));
            return;
        }
        if (key == "DISTANCE") {
            Keep(Distance_, "DISTANCE", value, line, keyText);
            // A limit of 0 is refused here, while SERVICE_TIME below may be 0; the last argument
            // makes the difference.
            Instance_.MaxDistance = Positive(value, line, "DISTANCE", false);
            return;
        }
        if (key == "SERVICE_TIME") {
            Keep(ServiceTime_, "SERVICE_TIME", value, line, keyText);
            Instance_.ServiceTime = Positive(value, line, "SERVICE_TIME", true);
            return;
        }
        Fail(line, std::string(keyText) + " is not supported: " + KeyReason(key), keyText);
    }

    static std::string SectionReason(const std::string& key) {
        if (key == "EDGE_WEIGHT_SECTION") return "explicit distances; only EUC_2D coordinates";
        if (key == "TIME_WINDOW_SECTION") return "time windows";
        if (key == "DISPLAY_DATA_SECTION") return "display coordinates apart from the nodes'";
        return "a CVRP file has NODE_COORD_SECTION, DEMAND_SECTION and DEPOT_SECTION";
    }

    static std::string KeyReason(const std::string& key) {
        if (key == "EDGE_WEIGHT_FORMAT") return "explicit distances; only EUC_2D coordinates";
        return "the keys taken are NAME, COMMENT, TYPE, DIMENSION, EDGE_WEIGHT_TYPE, CAPACITY, "
               "DISTANCE, SERVICE_TIME and VEHICLES";
    }

    // Changes only the letters a to z, independent of the locale; other bytes pass unchanged. Keys
    // and the values of TYPE and EDGE_WEIGHT_TYPE thus match in either case.
    static std::string Upper(std::string_view text) {
        std::string upper(text);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return upper;
    }

    // Stores a key's value once. A key already seen is refused before its value is looked at, and
    // an empty value is refused before the key counts as seen.
    void Keep(TKeyLine& key, const char* name, std::string_view value, int64_t line,
              std::string_view keyText) {
        if (key.Line != 0)
            Fail(line,
                 std::string("a second ") + name + " (the first is line " +
                     std::to_string(key.Line) + ")",
                 keyText);
        if (value.empty()) Fail(line, std::string(name) + " without a value", keyText);
        // The value is copied into a string, so it does not depend on the line's text staying in
        // place.
        key = {std::string(value), line};
    }

    // A positive integer of 32 bits.
    int64_t Integer(std::string_view value, int64_t line, const char* name) const {
        int64_t number = 0;
        if (!ReadDigits(value, number) || number < 1)
            Fail(line, std::string(name) + " " + Quoted(value) + " is not a positive integer",
                 value);
        return number;
    }

    // With zero set, 0 is accepted as well; a negative number is refused either way.
    double Positive(std::string_view value, int64_t line, const char* name, bool zero) const {
        double number = 0;
        if (!ReadReal(value, number) || number < 0 || (!zero && number == 0))
            Fail(line,
                 std::string(name) + " " + Quoted(value) + " is not a " +
                     (zero ? "number of 0 or more" : "positive number"),
                 value);
        return number;
    }

    void StartSection(const std::string& key, int64_t line) {
        // Entries are checked against the size of Read_, which is 0 until DIMENSION is read.
        if (Dimension_.Line == 0) Fail(line, key + " before DIMENSION", key);
        bool& seen = key == "NODE_COORD_SECTION" ? Coordinates_
                     : key == "DEMAND_SECTION"   ? Demands_
                                                 : Depots_;
        if (seen) Fail(line, "a second " + key, key);
        // Set when the section opens and not cleared again, so a second one is refused even with
        // other lines in between.
        seen = true;
        Section_ = key == "NODE_COORD_SECTION" ? TSection::Coordinates
                   : key == "DEMAND_SECTION"   ? TSection::Demands
                                               : TSection::Depots;
        SectionLine_ = line;
    }

    // Every node has its line in the section that ends.
    void EndSection(int64_t line) {
        // ReadEntry refuses a second line for a node, so with this check each node has exactly one
        // line in the section. The fault is reported at the line that ends the section; the
        // message adds where it began and the lowest node without a line.
        if (Section_ == TSection::Coordinates || Section_ == TSection::Demands) {
            const bool coordinates = Section_ == TSection::Coordinates;
            for (std::size_t k = 0; k < Read_.size(); ++k)
                if ((coordinates ? Read_[k].CoordinateLine : Read_[k].DemandLine) == 0)
                    Fail(line, std::string(coordinates ? "NODE_COORD_SECTION" : "DEMAND_SECTION") +
                                   " (line " + std::to_string(SectionLine_) +
                                   ") has no line for node " + std::to_string(k + 1));
        }
        Section_ = TSection::Header;
    }

    // The node of the line's first word.
    TReadNode& NodeAt(std::string_view word, int64_t line) {
        int64_t number = 0;
        // Node numbers start at 1 and the table at 0. Testing the range first keeps the index
        // below inside the table.
        if (!ReadDigits(word, number) || number < 1 || number > static_cast<int64_t>(Read_.size()))
            Fail(line, Quoted(word) + " is not a node of 1.." + std::to_string(Read_.size()), word);
        return Read_[static_cast<std::size_t>(number - 1)];
    }

    void ReadEntry(std::string_view text, int64_t line) {
        std::string_view rest = text, word;
        NextWord(rest, word);
        if (Section_ == TSection::Depots) return ReadDepot(word, rest, line);
        TReadNode& node = NodeAt(word, line);
        const bool coordinates = Section_ == TSection::Coordinates;
        int64_t& seen = coordinates ? node.CoordinateLine : node.DemandLine;
        if (seen != 0)
            Fail(line,
                 "node " + std::string(word) + " again (the first is line " + std::to_string(seen) +
                     ")",
                 word);
        // Stored before the values are checked, which does no harm, as a bad value throws and ends
        // the reading.
        seen = line;
        std::string_view values[3];
        std::size_t count = 0;
        // Counts all the words but stores only the first three, so a longer line stays inside the
        // array and still fails on its count.
        for (std::string_view value; NextWord(rest, value); ++count)
            if (count < 3) values[count] = value;
        if (coordinates) {
            // Exactly three values get their own message, naming the third; none, one, or four and
            // more fall to the general one.
            if (count == 3)
                Fail(line, "three coordinates: only EUC_2D, two of them, is supported", values[2]);
            if (count != 2) Fail(line, "a node line takes its number and two coordinates");
            for (std::size_t i = 0; i < 2; ++i)
                if (!ReadReal(values[i], i == 0 ? node.X : node.Y))
                    Fail(line, Quoted(values[i]) + " is not a coordinate", values[i]);
            return;
        }
        if (count != 1) Fail(line, "a demand line takes its node and one demand");
        int64_t demand = 0;
        // Zero is allowed here, unlike for the keys read by Integer.
        if (!ReadDigits(values[0], demand) || demand < 0)
            Fail(line, Quoted(values[0]) + " is not a demand (an integer, 0 or more)", values[0]);
        node.Demand = static_cast<int32_t>(demand);
    }

    // Takes the words of one line in turn, so "1 -1" on a single line reads the same as two lines.
    void ReadDepot(std::string_view word, std::string_view rest, int64_t line) {
        for (;;) {
            if (word == "-1") {
                if (Depot_ == 0) Fail(line, "the DEPOT_SECTION names no depot");
                // Back in the Header state, a further line that begins with a number is refused as
                // standing outside a section.
                Section_ = TSection::Header;
                return;
            }
            if (Depot_ != 0) Fail(line, "a second depot: several depots are not supported", word);
            int64_t number = 0;
            if (!ReadDigits(word, number) || number < 1 ||
                number > static_cast<int64_t>(Read_.size()))
                Fail(line, Quoted(word) + " is not a node of 1.." + std::to_string(Read_.size()),
                     word);
            Depot_ = number;
            // A line that ends without -1 leaves the section open, and the next line goes on with
            // it.
            if (!NextWord(rest, word)) return;
        }
    }

    std::string Path_;
    TCvrpInstance Instance_;
    // Changed by StartSection, EndSection, ReadDepot and the EOF keyword; the other methods only
    // look at it.
    TSection Section_ = TSection::Header;
    int64_t SectionLine_ = 0;
    TKeyLine Name_, Type_, Dimension_, EdgeWeightType_, Capacity_, Vehicles_, Distance_,
        ServiceTime_;
    bool Coordinates_ = false, Demands_ = false, Depots_ = false;
    // The depot's number in the file, counted from 1; 0 means that none was read yet.
    int64_t Depot_ = 0;
    // Node k of the file is at index k - 1, whatever order its lines come in.
    std::vector<TReadNode> Read_;
};

} // namespace

TCvrpInstance ReadCvrpInstance(const std::string& path) {
    TSolverFileLines lines(path);
    TInstanceReader reader(lines.Path());
    // The line number left after the loop goes to Finish, which reports there what the file lacks.
    for (std::string_view text; lines.Next(text);)
        reader.Read(text, lines.Number());
    return reader.Finish(lines.Number());
}

} // namespace geninst
