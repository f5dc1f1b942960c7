// The figure script's quoting, read back by the real gnuplot.
#include "base/failures.h"
#include "platform/programstart.h"
#include "plot/figurescript.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace geninst;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;

// Each text goes through GnuplotQuoted into a one-line script, and what gnuplot prints must equal
// the text byte for byte.
TEST(GnuplotQuoted, GnuplotReadsTheTextAsTyped) {
    const std::string gnuplot = FindProgramOnPath("gnuplot");
    ASSERT_FALSE(gnuplot.empty()) << "gnuplot 5 on PATH (scripts/setup installs it)";
    for (const std::string& text : {
             std::string(""),
             std::string("plain text, with blanks"),
             std::string("it's ''twice''"),
             std::string("'"),
             std::string("''"),
             std::string("'quoted' at the start, at the end 'x'"),
             std::string("x'.system('touch MARK').'x"),
             std::string("x\".system(\"touch MARK\").\"x"),
             std::string("`touch MARK`"),
             std::string("$(touch MARK); touch MARK & | < >"),
             std::string("@MARK $HOME %s %d #no comment"),
             std::string("\\n \\t \\ \\' \\"),
             std::string("tab\there, return\rhere, \x01 and \x7F"),
             std::string("\xC3\xA9t\xC3\xA9 \xE9"),
         }) {
        // A new folder for each text, so that a MARK file made by one can't be blamed on the next.
        const TTempFolder folder;
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before gnuplot opens it.
        std::ofstream(folder.Path() + "print.gp", std::ios::binary)
            << "print " << GnuplotQuoted(text) << "\n";
        const auto result = RunProgram({gnuplot, "print.gp"}, folder.Path());
        EXPECT_EQ(result.Exit, 0) << text << "\n" << result.Err;
        EXPECT_EQ(result.Err, text + "\n"); // print writes to standard error
        // MARK appears only if part of the text ran as a command, in the folder where gnuplot was
        // started.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "MARK")) << text;
    }
}

TEST(GnuplotQuoted, ATextWithALineEndIsRefused) {
    // gnuplot ends a command at a line end, inside quotes too.
    for (const std::string text : {"\n", "a\nb", "x\nsystem('touch MARK')\nx", "end\n"}) {
        // The question and the quoting must agree: what GnuplotCanQuote denies, GnuplotQuoted
        // throws on.
        EXPECT_FALSE(GnuplotCanQuote(text));
        try {
            GnuplotQuoted(text);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure and lets the
            // loop go on to the next text.
            ADD_FAILURE() << "quoted " << text;
        } catch (const TUnsafePathError& failure) {
            // The error carries the refused text whole, line ends included.
            EXPECT_EQ(failure.Place.Path, text);
        }
    }
}
