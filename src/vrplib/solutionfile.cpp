#include "vrplib/solutionfile.h"

#include "platform/file.h"
#include "textfiles/numbertext.h"
#include "textfiles/pendingfile.h"
#include "textfiles/textfile.h"
#include "vrplib/vrpnumbers.h"

#include <algorithm>
#include <cctype>

namespace geninst {

namespace {

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ')
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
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
        const std::vector<std::string_view> words = Words(text);
        if (words.empty()) return;
        const std::string first = Lower(words.front());
        if (first.starts_with("route"))
            ReadRoute(text, line);
        else if (first == "cost" || first == "cost:")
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
        for (std::string_view word : Words(text.substr(colon + 1))) {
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

    void ReadCost(const std::vector<std::string_view>& words, int32_t line) {
        std::size_t next = 1;
        if (next < words.size() && words[next] == ":") ++next;
        double cost = 0;
        if (next + 1 != words.size()) {
            Problem(TProblemKind::Malformed, line, "a cost line takes one number");
        } else if (ParseRealToken(words[next], cost) != TTokenResult::Ok) {
            Problem(TProblemKind::Malformed, line, Quoted(words[next]) + " is not a cost",
                    words[next]);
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
