// make_solution LINES FILE: writes a solution file of LINES points, two
// reals with six decimals each, the same bytes every time.

#include "numbers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_solution LINES FILE\n");
        return 2;
    }
    const std::size_t lines = std::strtoull(argv[1], nullptr, 10);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    // In blocks, so that ten million lines need no more memory than ten thousand.
    constexpr std::size_t Block = 100'000;
    geninst::bench::TCoordinates source;
    for (std::size_t done = 0; done < lines; done += Block) {
        const std::string text = SolutionText(source, std::min(Block, lines - done));
        std::fwrite(text.data(), 1, text.size(), file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
