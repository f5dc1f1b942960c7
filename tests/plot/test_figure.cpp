// The figure command's pictures through the real gnuplot: gnuplot quiet in
// every locale.
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace geninst;
using geninst::testing::ReadWholeFile;
using geninst::testing::RunProgram;
using geninst::testing::TProgramFolder;
using geninst::testing::TProgramResult;

namespace {

// The texts an SVG of gnuplot's shows, in its order.
std::vector<std::string> SvgTexts(const std::string& svg) {
    std::vector<std::string> texts;
    const std::regex text(R"(<text>(?:<tspan[^>]*>)?([^<]*)<)");
    for (auto match = std::sregex_iterator(svg.begin(), svg.end(), text);
         match != std::sregex_iterator(); ++match)
        texts.push_back((*match)[1]);
    return texts;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// gnuplot says nothing, whatever the locale; the title's letters come out
// as given.
TEST(FigureFormats, NothingOnStandardErrorInAnyLocale) {
    const std::vector<std::vector<std::string>> locales = {
        {"LC_ALL=C"},
        {"LC_ALL", "LC_CTYPE", "LANG="},
        {"LC_ALL=POSIX"},
        {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"},
    };
    for (const auto& locale : locales) {
        TProgramFolder folder;
        const TProgramResult result =
            folder.CliProcess({"figure", "H1", "--title", "Tournées à 30 €", "--format",
                               "pdf,svg,png", "--output", folder.PathOf("h1")},
                              locale);
        const std::string shown = ::testing::PrintToString(locale);
        EXPECT_EQ(result.Exit, 0) << shown;
        EXPECT_EQ(result.Err, "") << shown;
        EXPECT_TRUE(Shows(SvgTexts(folder.ReadFile("h1.svg")), "Tournées à 30 €")) << shown;
        const TProgramResult text = RunProgram({"/usr/bin/pdftotext", folder.PathOf("h1.pdf"), "-"},
                                               folder.ProgramFolder());
        EXPECT_NE(text.Out.find("Tournées à 30 €"), std::string::npos) << shown << text.Out;
    }
}
