// check of an instance file of 1,000 customers and its solution, in the
// process: the instance read, the solution read against it, checked and put
// in a table, beside a plain C pass that only reads the two files
// (instance_pass.c). Run on its own, or by bench/run for its ratio.
#include "instance_pass.h"

#include "vrplib/checker.h"
#include "vrplib/checkreport.h"
#include "vrplib/instancereader.h"
#include "vrplib/solutionfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace geninst::bench {
namespace {

constexpr int Customers = 1000;
constexpr int PerRoute = 10;

// The two files, in the layout of CVRPLIB's X files (tabs, integer
// coordinates on a 1000 x 1000 grid, the depot node 1), removed at exit.
struct TFiles {
    std::string Instance = "/tmp/geninst_bench_" + std::to_string(getpid()) + ".vrp";
    std::string Solution = "/tmp/geninst_bench_" + std::to_string(getpid()) + ".sol";
    TFiles() {
        std::mt19937 random(1000);
        std::uniform_int_distribution<int> coordinate(0, 1000), demand(1, 100);
        std::ofstream vrp(Instance, std::ios::binary);
        vrp << "NAME : \tB-n1001\nCOMMENT : \t\"for the benchmark\"\nTYPE : \tCVRP\n"
               "DIMENSION : \t1001\nEDGE_WEIGHT_TYPE : \tEUC_2D\nCAPACITY : \t1000\n"
               "NODE_COORD_SECTION\t\n1\t500\t500\n";
        for (int node = 2; node <= Customers + 1; ++node)
            vrp << node << '\t' << coordinate(random) << '\t' << coordinate(random) << '\n';
        vrp << "DEMAND_SECTION\t\n1\t0\n";
        for (int node = 2; node <= Customers + 1; ++node)
            vrp << node << '\t' << demand(random) << '\n';
        vrp << "DEPOT_SECTION\t\n\t1\t\n\t-1\t\nEOF\t\n";
        std::ofstream sol(Solution, std::ios::binary);
        for (int route = 0; route < Customers / PerRoute; ++route) {
            sol << "Route #" << route + 1 << ':';
            for (int k = 1; k <= PerRoute; ++k)
                sol << ' ' << route * PerRoute + k;
            sol << '\n';
        }
    }
    ~TFiles() {
        std::remove(Instance.c_str());
        std::remove(Solution.c_str());
    }
};

const TFiles& Files() {
    static const TFiles files;
    return files;
}

void BM_CheckInstanceFile(benchmark::State& state) {
    const TFiles& files = Files();
    for (auto _ : state) {
        const TCvrpInstance instance = ReadCvrpInstance(files.Instance);
        const TCvrpSolution solution = ReadCvrpSolution(files.Solution, SolutionFor(instance));
        const std::string table = CheckTable(CheckSolution(instance, solution, TRounding::Nint));
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_CheckInstanceFile);

void BM_PlainCPass(benchmark::State& state) {
    const TFiles& files = Files();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReadInstanceAndSolution(files.Instance.c_str(), files.Solution.c_str()));
}
BENCHMARK(BM_PlainCPass);

} // namespace
} // namespace geninst::bench

BENCHMARK_MAIN();
