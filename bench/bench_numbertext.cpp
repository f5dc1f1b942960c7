// ReadReal and RealText per number, each beside the bare standard conversion
// that it is built on, over the same six-decimal coordinates.

#include "numbers.h"

#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace geninst::bench {
namespace {

constexpr std::size_t Lines = 100'000;
constexpr std::size_t Numbers = 2 * Lines;

void CountPerNumber(benchmark::State& state) {
    state.counters["per_number"] = benchmark::Counter(
        Numbers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const std::string& Text() {
    static const std::string text = [] {
        TCoordinates source;
        return SolutionText(source, Lines);
    }();
    return text;
}

// The solution text as a file, removed at exit.
const std::string& TextFile() {
    struct TFile {
        std::string Path = "/tmp/geninst_bench_" + std::to_string(getpid()) + ".txt";
        TFile() { std::ofstream(Path, std::ios::binary) << Text(); }
        ~TFile() { std::remove(Path.c_str()); }
    };
    static const TFile file;
    return file.Path;
}

void BM_ReadReal(benchmark::State& state) {
    const std::string& path = TextFile();
    for (auto _ : state) {
        TTextFile file;
        file.OpenForReading(path);
        double sum = 0;
        for (std::size_t i = 0; i < Numbers; ++i)
            sum += file.ReadReal();
        file.Close();
        benchmark::DoNotOptimize(sum);
    }
    CountPerNumber(state);
}
BENCHMARK(BM_ReadReal);

// The same bytes in memory, each number converted where it starts and the
// separator after it stepped over: no syntax check, no file.
void BM_FromChars(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        const char* p = text.data();
        const char* const end = p + text.size();
        double sum = 0;
        while (p < end) {
            double value;
            p = std::from_chars(p, end, value).ptr;
            sum += value;
            while (p < end && *p <= ' ')
                ++p;
        }
        benchmark::DoNotOptimize(sum);
    }
    CountPerNumber(state);
}
BENCHMARK(BM_FromChars);

void BM_RealText(benchmark::State& state) {
    const std::vector<double> values = SixDecimalCoordinates(Numbers);
    const TRegionalSettings settings;
    for (auto _ : state) {
        std::size_t length = 0;
        for (double value : values)
            length += RealText(value, settings).size();
        benchmark::DoNotOptimize(length);
    }
    CountPerNumber(state);
}
BENCHMARK(BM_RealText);

// The shortest text that reads back as the same double.
void BM_ToChars(benchmark::State& state) {
    const std::vector<double> values = SixDecimalCoordinates(Numbers);
    for (auto _ : state) {
        std::size_t length = 0;
        char text[32];
        for (double value : values)
            length +=
                static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text);
        benchmark::DoNotOptimize(length);
    }
    CountPerNumber(state);
}
BENCHMARK(BM_ToChars);

// General form with 15 significant digits, what "%.15g" writes.
void BM_ToCharsGeneral15(benchmark::State& state) {
    const std::vector<double> values = SixDecimalCoordinates(Numbers);
    for (auto _ : state) {
        std::size_t length = 0;
        char text[32];
        for (double value : values)
            length += static_cast<std::size_t>(
                std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr -
                text);
        benchmark::DoNotOptimize(length);
    }
    CountPerNumber(state);
}
BENCHMARK(BM_ToCharsGeneral15);

} // namespace
} // namespace geninst::bench

BENCHMARK_MAIN();
