// "Solution.txt" of the solution representation: the input is the file's
// bytes. The pairs are read again by the model of the reading rules;
// "Data.dat" must hold exactly the pairs before the first failure, the
// script and the start of gnuplot must come only after a complete
// "Data.dat", and every value written reads back to the same text.
#include "fuzz_support.h"

#include "plot/plotcommands.h"
#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

using namespace geninst;
using namespace geninst::fuzz;

namespace {

TFuzzHost& Host() {
    static TFuzzHost host;
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TFuzzHost& host = Host();
    const int freeDescriptor = LowestFreeDescriptor();
    host.RemoveFile("tmp/genere.plt");
    host.WriteFile("tmp/Data.dat", "an older plot\r\n");
    host.WriteFile("Solution/Solution.txt", bytes);
    host.Started.clear();

    // The pairs in file order, each as the line it gives, up to the first failure.
    const TRegionalSettings& settings = host.RegionalSettings();
    TReferenceReader solution(bytes);
    std::vector<std::pair<double, double>> pairs;
    TOutcome expected;
    while (!solution.AtEndOfFile() && expected == TOutcome{}) {
        double x = 0, y = 0;
        expected = solution.ReadReal(x);
        if (expected == TOutcome{}) expected = solution.ReadReal(y);
        solution.SkipLine();
        if (expected == TOutcome{}) pairs.emplace_back(x, y);
    }
    std::string want;
    for (const auto& [x, y] : pairs)
        want += RealText(x, settings) + " " + RealText(y, settings) + "\r\n";

    const TOutcome outcome = OutcomeOf([&] { ShowSolution(host, 20, 10); });
    Require(outcome == expected, outcome.Text() + ", not " + expected.Text());
    Require(LowestFreeDescriptor() == freeDescriptor, "a file stayed open");
    Require(host.Exists("tmp/Data.dat"), "no Data.dat");
    const std::string written = host.ReadFile("tmp/Data.dat");
    Require(written == want,
            "Data.dat differs from the " + std::to_string(pairs.size()) + " pairs");
    const bool done = outcome == TOutcome{};
    Require(host.Exists("tmp/genere.plt") == done, "script written after a failure");
    Require(host.Started.size() == (done ? 1u : 0u), "gnuplot started after a failure");

    // Each value as written reads back to the same text.
    TTextFile plotData;
    plotData.OpenForReading(host.PathOf("tmp/Data.dat"));
    for (const auto& [x, y] : pairs) {
        RequireRealTextReadsBack(x);
        RequireRealTextReadsBack(y);
        RequireReadBack(plotData, x, "X of Data.dat");
        RequireReadBack(plotData, y, "Y of Data.dat");
        Require(plotData.AtEndOfLine(), "a pair's line goes on after Y");
    }
    plotData.SkipLine();
    Require(plotData.AtEndOfFile(), "Data.dat holds more than the pairs");
    plotData.Close();
    return 0;
}
