// make_suite DIR INSTANCES SOLVERS SEEDS: lays out a suite's folder as the
// report reads it: a manifest of INSTANCES instances of 500 customers
// (A = 50, B = 10), and for each instance, solver and seed a valid solution
// of 50 routes of 10 customers (in an order drawn from the seed) and its
// run record. The same bytes every time.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_suite DIR INSTANCES SOLVERS SEEDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int instances = std::atoi(argv[2]), solvers = std::atoi(argv[3]),
              seeds = std::atoi(argv[4]);
    constexpr int Customers = 500, RouteLength = 10;
    std::string manifest = "instance,file,sha256,a,b,customers,capacity,max_distance,"
                           "service_time,vehicles,total_demand,vehicles_lower_bound,rounding,"
                           "version\n";
    unsigned state = 12345;
    for (int i = 0; i < instances; ++i) {
        // Every customer's demand is at most 30: ten of them fit 300.
        const std::string name = "A50-B10-Q" + std::to_string(300 + i);
        manifest += name + ",instances/" + name + ".vrp,,50,10,500," + std::to_string(300 + i) +
                    ",,,,,,nint,\n";
        const std::string folder = dir + "/solutions/" + name;
        std::filesystem::create_directories(folder);
        for (int s = 0; s < solvers; ++s)
            for (int seed = 1; seed <= seeds; ++seed) {
                std::vector<int> order(Customers);
                for (int c = 0; c < Customers; ++c)
                    order[c] = c + 1;
                for (int c = Customers - 1; c > 0; --c) {
                    state = state * 1103515245u + 12345u;
                    std::swap(order[c], order[(state >> 8) % static_cast<unsigned>(c + 1)]);
                }
                std::string text;
                for (int r = 0; r < Customers / RouteLength; ++r) {
                    text += "Route #" + std::to_string(r + 1) + ":";
                    for (int k = 0; k < RouteLength; ++k)
                        text += " " + std::to_string(order[r * RouteLength + k]);
                    text += "\n";
                }
                const std::string stem =
                    folder + "/solver" + std::to_string(s) + "-" + std::to_string(seed);
                if (!WriteFile(stem + ".sol", text) ||
                    !WriteFile(stem + ".run",
                               "wall_seconds=" + std::to_string(seed) + ".25\nexit_status=0\n"))
                    return 1;
            }
    }
    return WriteFile(dir + "/manifest.csv", manifest) ? 0 : 1;
}
