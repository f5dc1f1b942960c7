#include "vrplib/solutionfile.h"

#include "platform/file.h"
#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"
#include "vrplib/vrpnumbers.h"

#include <algorithm>

namespace geninst {

namespace {

// The words of a text one after the other, viewed where they lie.
class TWords {
public:
    explicit TWords(std::string_view text) : Rest_(text) {}

    // The next word; empty after the last.
    std::string_view Next() {
        std::size_t i = 0;
        while (i < Rest_.size() && static_cast<unsigned char>(Rest_[i]) <= ' ')
            ++i;
        const std::size_t start = i;
        while (i < Rest_.size() && static_cast<unsigned char>(Rest_[i]) > ' ')
            ++i;
        const std::string_view word = Rest_.substr(start, i - start);
        Rest_.remove_prefix(i);
        return word;
    }

private:
    std::string_view Rest_;
};

// Whether `word` begins with `lower`, letters in either case (ASCII only,
// whatever the locale).
bool StartsWithInAnyCase(std::string_view word, std::string_view lower) {
    if (word.size() < lower.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) return false;
    }
    return true;
}

bool IsInAnyCase(std::string_view word, std::string_view lower) {
    return word.size() == lower.size() && StartsWithInAnyCase(word, lower);
}

// A word of the file as a message shows it: cut when it is long.
std::string Shown(std::string_view word) {
    constexpr std::size_t Longest = 24;
    if (word.size() > Longest) return std::string(word.substr(0, Longest)) + "...";
    return std::string(word);
}

std::string Quoted(std::string_view word) {
    std::string text = "'";
    text += Shown(word);
    text += '\'';
    return text;
}

bool AllDigits(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a run of digits, or -1 when it does not fit 32 bits.
int64_t DigitsValue(std::string_view word) {
    int64_t value = 0;
    for (char c : word) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return -1;
    }
    return value;
}

class TSolutionReader {
public:
    explicit TSolutionReader(int32_t customerCount) : CustomerCount_(customerCount) {}

    void Read(std::string_view text, int32_t line) {
        TWords words(text);
        const std::string_view first = words.Next();
        if (StartsWithInAnyCase(first, "route"))
            ReadRoute(text, line);
        else if (IsInAnyCase(first, "cost") || IsInAnyCase(first, "cost:"))
            ReadCost(words, line);
    }

    TCvrpSolution Finish() {
        if (Solution_.Routes.empty())
            Solution_.Problems.push_back({TProblemKind::NoRoute, 0, "no route in the file"});
        return std::move(Solution_);
    }

private:
    void Problem(TProblemKind kind, int32_t line, std::string message, std::string_view word = {}) {
        Solution_.Problems.push_back({kind, line, std::move(message), Shown(word)});
    }

    void ReadRoute(std::string_view text, int32_t line) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            Problem(TProblemKind::Malformed, line, "a route line without ':'");
            return;
        }
        TSolutionRoute route;
        route.Line = line;
        std::vector<TSolutionProblem> unknown;
        TWords words(text.substr(colon + 1));
        for (std::string_view word; !(word = words.Next()).empty();) {
            if (!AllDigits(word)) {
                Problem(TProblemKind::Malformed, line, Quoted(word) + " is not a customer number",
                        word);
                return; // the line counts for nothing
            }
            ++route.Visits;
            const int64_t customer = DigitsValue(word);
            if (customer >= 1 && customer <= CustomerCount_)
                route.Customers.push_back(static_cast<int32_t>(customer));
            else
                unknown.push_back(
                    {TProblemKind::UnknownCustomer, line,
                     "customer " + Quoted(word) + " is not in 1.." + IntegerText(CustomerCount_),
                     Shown(word)});
        }
        Solution_.Problems.insert(Solution_.Problems.end(), unknown.begin(), unknown.end());
        Solution_.Routes.push_back(std::move(route));
    }

    // `words` after the first.
    void ReadCost(TWords words, int32_t line) {
        std::string_view number = words.Next();
        if (number == ":") number = words.Next();
        double cost = 0;
        if (number.empty() || !words.Next().empty()) {
            Problem(TProblemKind::Malformed, line, "a cost line takes one number");
        } else if (ParseRealToken(number, cost) != TTokenResult::Ok) {
            Problem(TProblemKind::Malformed, line, Quoted(number) + " is not a cost", number);
        } else if (Solution_.Cost) {
            Problem(TProblemKind::Malformed, line,
                    "a second cost line (the first is line " + IntegerText(Solution_.CostLine) +
                        ")");
        } else {
            Solution_.Cost = cost;
            Solution_.CostLine = line;
        }
    }

    int32_t CustomerCount_;
    TCvrpSolution Solution_;
};

// Removes the file being written unless it was put in place.
class TPendingFile {
public:
    explicit TPendingFile(std::string path) : Path_(std::move(path)) {}
    ~TPendingFile() {
        if (!Placed_) platform::RemoveFile(Path_); // it may never have been made
    }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    const std::string& Path() const { return Path_; }
    void PutInPlace(const std::string& target) {
        if (const int32_t code = platform::PutFileInPlace(Path_, target)) throw TIOError(code);
        Placed_ = true;
    }

private:
    std::string Path_;
    bool Placed_ = false;
};

} // namespace

std::string_view ProblemKindName(TProblemKind kind) {
    switch (kind) {
    case TProblemKind::Malformed:
        return "malformed";
    case TProblemKind::UnknownCustomer:
        return "unknown_customer";
    case TProblemKind::NoRoute:
        return "no_route";
    case TProblemKind::Duplicate:
        return "duplicate";
    case TProblemKind::Missing:
        return "missing";
    case TProblemKind::EmptyRoute:
        return "empty_route";
    case TProblemKind::OverCapacity:
        return "over_capacity";
    case TProblemKind::CostMismatch:
        return "cost_mismatch";
    }
    return "unknown";
}

std::string TSolutionProblem::Text() const {
    return Line > 0 ? "line " + IntegerText(Line) + ": " + Message : Message;
}

TCvrpSolution ReadCvrpSolution(const std::string& path, int32_t customerCount) {
    TTextFile file;
    file.OpenForReading(path);
    TSolutionReader reader(customerCount);
    for (int32_t line = 1; !file.AtEndOfFile(); ++line) {
        const std::string text = file.ReadLine();
        file.SkipLine();
        reader.Read(text, line);
    }
    file.Close();
    return reader.Finish();
}

void RequireReadable(const TCvrpSolution& solution, const std::string& path) {
    if (!solution.Problems.empty()) throw TSolutionFileError(path, solution.Problems.front());
}

void WriteRoutePoints(const THost& host, const TPointTable& table, const TCvrpSolution& solution) {
    const std::string target = host.ProgramFolder() + "Solution" + PathSeparator + "Solution.txt";
    TPendingFile pending(target + ".new");
    {
        const std::string depot = CoordinatesText(table.Points[0]);
        TTextFile file;
        file.OpenForWriting(pending.Path());
        for (const TSolutionRoute& route : solution.Routes) {
            file.WriteLine(depot);
            for (int32_t customer : route.Customers)
                file.WriteLine(CoordinatesText(table.Points[customer]));
            file.WriteLine(depot);
        }
        file.Close();
    }
    pending.PutInPlace(target);
}

void WriteSolutionFileFrom(THost& host, int32_t A, int32_t B, const std::string& path) {
    TPointTable table;
    GenerateInstancePoints(host, table, A, B);
    const TCvrpSolution solution = ReadCvrpSolution(path, table.Count);
    RequireReadable(solution, path);
    WriteRoutePoints(host, table, solution);
}

} // namespace geninst
