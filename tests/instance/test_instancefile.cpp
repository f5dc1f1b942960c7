/*
 * Runs GenerateInstanceFile on a test host and compares the file it writes line by line. A test
 * first puts a source file in the host's Data folder, three free lines and then one data line per
 * preset, and then generates and reads the result back. Lines are addressed by position: 0 to 4
 * are comments, 5 is the header, then come the records, a line "0 0 " and the point lines.
 * Failures are checked by their message and by what is left on disk, so the order of steps within
 * a test matters.
 */
#include "base/failures.h"
#include "instance/instancefile.h"

#include "support/disk_faults.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

const std::string FreeLines = "free line one\r\nfree line two\r\nfree line three\r\n";
// The point count 200, then two records of four numbers. The file written puts the last number of
// a record first: -50 40 750.25 3 becomes "3 -50 40 750.25".
const std::string WorkedExampleLine = "200 -50 40 750.25 3 60 -10 1200 7";

// Splits at CR LF only. A lone LF stays inside its line and so shows up in the comparisons.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // start has passed the last CR LF found, so it equals the size unless text follows that. Empty
    // text passes and gives no lines.
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

std::string Source(const std::vector<std::string>& dataLines) {
    std::string text = FreeLines;
    for (const std::string& line : dataLines)
        text += line + "\r\n";
    return text;
}

// GoogleTest makes a new fixture for each test, so the Host of one test does not carry files into
// the next.
struct Generation : ::testing::Test {
    TTestHost Host;
    std::string FileOf(int32_t a, int32_t b, uint8_t preset) {
        return "Data/" + InstanceFileName(a, b, preset);
    }
    std::vector<std::string> Generate(int32_t a, int32_t b, uint8_t preset) {
        GenerateInstanceFile(Host, a, b, preset);
        return Lines(Host.ReadFile(FileOf(a, b, preset)));
    }
    // The failure that ends the command, with no file left open by it.
    TFailure Failure(int32_t a, int32_t b, uint8_t preset) {
        // Taken before the command and compared in the handler, when unwinding has already
        // destroyed the command's local objects. A file still open then would raise the count.
        const int descriptors = geninst::testing::OpenDescriptorCount();
        try {
            GenerateInstanceFile(Host, a, b, preset);
        } catch (const TFailure& failure) {
            EXPECT_EQ(geninst::testing::OpenDescriptorCount(), descriptors);
            // Copied out as a plain TFailure, so what a derived failure adds is dropped and the
            // message remains. Exceptions of other types pass through to GoogleTest.
            return failure;
        }
        // Reached when nothing was thrown. The empty message returned next makes the caller's
        // comparison fail as well.
        ADD_FAILURE() << "no failure";
        return TFailure("");
    }
};

} // namespace

TEST_F(Generation, WorkedExample) {
    Host.WriteFile("Data/Data_From_Fendru.txt", Source({WorkedExampleLine, "1", "2", "3", "4"}));
    const std::vector<std::string> lines = Generate(20, 10, 1);
    // 5 comment lines, the header, 2 records, the line "0 0 " and 200 points make 209. Stopping
    // here also keeps the range of 17 lines below valid.
    ASSERT_EQ(lines.size(), 209u);
    const std::vector<std::string> first17 = {
        "//---------------------------------------------------",
        "//--- Date generation : 20/12/2006",
        "//--- Note : generation automatique ",
        "//---------------------------------------------------",
        "//---------------------------------------------------",
        "200 2 999999 0 0 12067.65",
        "3 -50 40 750.25",
        "7 60 -10 1200",
        "0 0 ",
        "30 0 10",
        "28.5316 9.2705 30",
        "24.2705 17.6335 30",
        "17.6335 24.2705 10",
        "9.2705 28.5316 10",
        "0 30 30",
        "-9.2705 28.5316 30",
        "-17.6335 24.2705 10",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 17), first17);
    // Point 20 of circle 10: radius 300 at 342 degrees, cut to four decimals. Trailing zeros are
    // dropped, hence -92.705.
    EXPECT_EQ(lines.back(), "285.3169 -92.705 10");
    EXPECT_EQ(Host.Messages.size(), 0u);
}

// Data line n holds the count n, then n, n, n.5 and n, so the output shows which line was read.
TEST_F(Generation, TheFiveDataLinesBelongToTheirPresets) {
    Host.WriteFile("Data/Data_From_Fendru.txt", Source({"1 1 1 1.5 1", "2 2 2 2.5 2", "3 3 3 3.5 3",
                                                        "4 4 4 4.5 4", "5 5 5 5.5 5"}));
    const char* references[] = {"12067.65", "10234.40", "16231.80", "17576.10", "21850.41"};
    for (int preset = 0; preset <= 5; ++preset) {
        const std::vector<std::string> lines = Generate(20, 10, static_cast<uint8_t>(preset));
        const int line = preset <= 1 ? 1 : preset; // presets 0 and 1 read line 4
        const std::string n = std::to_string(line);
        // Preset 0 shares the data of preset 1 but has no reference value, so its header ends in a
        // blank.
        const std::string reference = preset >= 1 && preset <= 5 ? references[preset - 1] : "";
        ASSERT_GE(lines.size(), 8u) << preset;
        EXPECT_EQ(lines[5], n + " 1 999999 0 0 " + reference) << preset;
        EXPECT_EQ(lines[6], n + " " + n + " " + n + " " + n + ".5") << preset;
    }
    // Preset 6 has no line of its own: it reads past the end of the file.
    const std::vector<std::string> beyond = Generate(20, 10, 6);
    // Reading past the end gives zeros and no failure: 5 comment lines, a header with no points
    // and no records, and "0 0 ".
    ASSERT_EQ(beyond.size(), 7u);
    EXPECT_EQ(beyond[5], "0 0 999999 0 0 ");
    EXPECT_EQ(beyond[6], "0 0 ");
}

TEST_F(Generation, DataLineQuirks) {
    // A blank after the last record makes the reader go on to one more. At the end of the file
    // that record is all zeros; otherwise it comes from the next line, where 5 6 7.25 8 gives "8 5
    // 6 7.25". Numbers are written anew from their values: 007 gives 7, -0 gives 0, 750.250 gives
    // 750.25 and $10, hexadecimal, gives 16.
    const struct {
        const char* What;
        std::vector<std::string> DataLines;
        uint8_t Preset;
        std::vector<std::string> Expected; // header line onwards, before the point lines
        // Follows the count in the header, except that a negative count gives no lines.
        std::size_t PointLines;
    } cases[] = {
        {"ends after the point count", {"3"}, 1, {"3 0 999999 0 0 12067.65", "0 0 "}, 3},
        {"blank after the last record of the last line",
         {"1", "1", "1", "1", "2 1 2 3.5 4 "},
         5,
         {"2 2 999999 0 0 21850.41", "4 1 2 3.5", "0 0 0 0", "0 0 "},
         2},
        {"blank after the last record, run-on into the next line",
         {"1 1 2 3.5 4 ", "5 6 7.25 8", "9"},
         1,
         {"1 2 999999 0 0 12067.65", "4 1 2 3.5", "8 5 6 7.25", "0 0 "},
         1},
        {"file too short for the preset",
         {"5", "6", "7"},
         4,
         {"0 0 999999 0 0 17576.10", "0 0 "},
         0},
        {"empty data line takes the next one",
         {"", "  ", "2 1 1 1 1"},
         1,
         {"2 1 999999 0 0 12067.65", "1 1 1 1", "0 0 "},
         2},
        {"values rewritten from their numbers",
         {"1 007 -0 750.250 $10"},
         1,
         {"1 1 999999 0 0 12067.65", "16 7 0 750.25", "0 0 "},
         1},
        {"negative point count",
         {"-4 1 2 3 4"},
         1,
         {"-4 1 999999 0 0 12067.65", "4 1 2 3", "0 0 "},
         0},
        {"a data line of LF line end runs on",
         {"1 1 2 3 4\n2 2 2 2\r\n"},
         1,
         {"1 2 999999 0 0 12067.65", "4 1 2 3", "2 2 2 2", "0 0 "},
         1},
    };
    for (const auto& c : cases) {
        // A host for each case, apart from the fixture's, so no case finds the file of the one
        // before.
        TTestHost host;
        host.WriteFile("Data/Data_From_Fendru.txt", Source(c.DataLines));
        const int32_t pointCount = GenerateInstanceFile(host, 20, 10, c.Preset);
        const std::vector<std::string> lines =
            Lines(host.ReadFile("Data/" + InstanceFileName(20, 10, c.Preset)));
        // The first case has 5 comment lines, 2 expected and 3 points, so 10. The check must stop
        // the test, because the lines are then taken by position.
        ASSERT_EQ(lines.size(), 5 + c.Expected.size() + c.PointLines) << c.What;
        // The count given back is the header's.
        EXPECT_EQ(std::to_string(pointCount), lines[5].substr(0, lines[5].find(' '))) << c.What;
        EXPECT_EQ(
            std::vector<std::string>(lines.begin() + 5, lines.begin() + 5 + c.Expected.size()),
            c.Expected)
            << c.What;
    }
}

TEST_F(Generation, PointCountDecidesThePointLines) {
    // 20 x 10 fills 200 entries. The counts lie above, below and at zero to show that the data
    // line, not A x B, sets the number of lines: 257, 107 and 7 in all.
    for (int32_t count : {250, 100, 0}) {
        Host.WriteFile("Data/Data_From_Fendru.txt", Source({std::to_string(count)}));
        const std::vector<std::string> lines = Generate(20, 10, 1);
        ASSERT_EQ(lines.size(), 7u + count) << count;
        if (count == 250) {
            // Without records, point k stands at index 6 + k, so this is point 200, the last one
            // on a circle. Points 201 to 250 are zeros.
            EXPECT_EQ(lines[7 + 199], "285.3169 -92.705 10");
            for (int k = 201; k <= 250; ++k)
                EXPECT_EQ(lines[6 + k], "0 0 0");
        }
        if (count == 100) {
            EXPECT_EQ(lines.back(), "142.6584 -46.3525 10"); // circle 5 ends
        }
    }
}

TEST_F(Generation, NoPresetAndTheRegionalSettings) {
    Host.WriteFile("Data/Data_From_Fendru.txt", Source({WorkedExampleLine}));
    // Decimal comma, a dot as date separator and a date pattern. The slashes of the pattern come
    // out as the separator, giving 2006.12.20. The source is still read with a decimal point:
    // 750.25 goes in and 750,25 comes out.
    Host.Settings = {',', '.', "yyyy/mm/dd"};
    const std::vector<std::string> lines = Generate(20, 10, 0);
    EXPECT_EQ(lines[1], "//--- Date generation : 2006.12.20");
    EXPECT_EQ(lines[5], "200 2 999999 0 0 ");
    EXPECT_EQ(lines[6], "3 -50 40 750,25");
    EXPECT_EQ(lines[10], "28,5316 9,2705 30");
    EXPECT_TRUE(Host.Exists("Data/Fendru_H_0_Instance_20_10.txt"));
}

TEST_F(Generation, ReplacesAnExistingFileWhole) {
    Host.WriteFile("Data/Data_From_Fendru.txt", Source({"1"}));
    // Far longer than the new file. A leftover tail of # has no CR LF, so Lines would report it
    // too.
    Host.WriteFile(FileOf(20, 10, 1), std::string(100000, '#'));
    // 5 comment lines, the header, "0 0 " and one point.
    EXPECT_EQ(Generate(20, 10, 1).size(), 8u);
}

TEST_F(Generation, PresetInstancesOfTheShippedSample) {
    // The shipped sample has a data line for each preset whose point count is A x B.
    std::filesystem::copy_file(std::string(GENINST_SOURCE_DIR) + "/data/Data/Data_From_Fendru.txt",
                               Host.PathOf("Data/Data_From_Fendru.txt"),
                               std::filesystem::copy_options::overwrite_existing);
    // The last point is point A of circle B. For 40 x 6 that is radius 180 at 351 degrees, giving
    // 177.7839 -28.1582.
    const struct {
        int32_t A, B;
        const char* Last;
    } presets[] = {{20, 10, "285.3169 -92.705 10"},
                   {40, 6, "177.7839 -28.1582 10"},
                   {28, 10, "292.4783 -66.7562 10"},
                   {40, 8, "237.0452 -37.5442 10"},
                   {36, 10, "295.4423 -52.0944 10"}};
    for (int p = 0; p < 5; ++p) {
        const std::vector<std::string> lines = Generate(presets[p].A, presets[p].B, uint8_t(p + 1));
        const std::size_t points =
            static_cast<std::size_t>(presets[p].A) * static_cast<std::size_t>(presets[p].B);
        const std::string& header = lines[5];
        EXPECT_EQ(header.substr(0, header.find(' ')), std::to_string(points));
        EXPECT_EQ(lines.back(), presets[p].Last) << p + 1;
        // The line just before the points, counted from the end because the number of records
        // differs with the data line.
        EXPECT_EQ(lines[lines.size() - points - 1], "0 0 ");
    }
}

// One host goes through the causes in turn, each undone before the next is set up. Reordering the
// steps would let an earlier cause hide a later one.
TEST_F(Generation, FailuresAndWhatTheyLeave) {
    // Data folder missing.
    std::filesystem::remove_all(Host.PathOf("Data"));
    // A missing folder gives another message than a missing file in an existing folder, which is
    // the next step.
    TFailure failure = Failure(20, 10, 1);
    EXPECT_EQ(failure.Message, "Nom de fichier incorrect");
    std::filesystem::create_directory(Host.PathOf("Data"));

    // Source file missing.
    EXPECT_EQ(Failure(20, 10, 1).Message, "Fichier introuvable");

    // A bad number, and a real beyond a double: the instance file is not created.
    for (const char* line :
         {"12.5 1 2 3 4", "10 1 2 x 4", "10 1 2 1E400 4", "200 2 -50 40 750.25 3 60 -10 1200 7"}) {
        // In turn a fractional count, a letter in the place of a real, a real too large for a
        // double, and an extra 2 after the count. That 2 shifts the records by one, so 750.25
        // falls where the whole number 3 stood.
        Host.WriteFile("Data/Data_From_Fendru.txt", Source({line}));
        failure = Failure(20, 10, 1);
        EXPECT_EQ(failure.Message, std::string(line).find("1E400") != std::string::npos
                                       ? "Débordement en virgule flottante"
                                       : "Saisie numérique incorrecte")
            << line;
        EXPECT_FALSE(Host.Exists(FileOf(20, 10, 1))) << line;
    }

    // The instance file cannot be created: a folder of its name.
    Host.WriteFile("Data/Data_From_Fendru.txt", Source({WorkedExampleLine}));
    // A folder that already bears the file's name makes creating the file fail. It has to go again
    // before the next step.
    std::filesystem::create_directory(Host.PathOf(FileOf(20, 10, 1)));
    EXPECT_EQ(Failure(20, 10, 1).Message, "Accès au fichier refusé");
    std::filesystem::remove(Host.PathOf(FileOf(20, 10, 1)));

    // A full disk: the system's own number.
    if (geninst::testing::DiskFaults) {
        // Declared inside the block, so its lifetime ends before the last command, which must
        // succeed. 28 is ENOSPC on Linux.
        const geninst::testing::TFullDisk full(Host.PathOf(FileOf(20, 10, 1)));
        EXPECT_EQ(Failure(20, 10, 1).Message, "Erreur E/S 28");
    }

    // The cause gone, the next command works.
    EXPECT_EQ(Generate(20, 10, 1).size(), 209u);
}

TEST_F(Generation, InputOutsideTheDataModelIsRefusedBeforeAnyFile) {
    Host.WriteFile("Data/Data_From_Fendru.txt",
                   Source({"1 1 1 1 1 2 2 2 2 3 3 3 3 4 4 4 4 5 5 5 5 6 6 6 6 7 7 7 7", "501",
                           "500 1 1 1 1 2 2 2 2 3 3 3 3 4 4 4 4 5 5 5 5 6 6 6 6"}));
    EXPECT_EQ(Failure(20, 10, 1).Message,
              "Trop d'enregistrements sur la ligne de données (au plus 6)");
    EXPECT_EQ(Failure(20, 10, 2).Message, "Nombre de points trop grand : 501 (au plus 500)");
    EXPECT_EQ(Failure(30, 20, 3).Message, "Instance hors limites : A=30 B=20 (au plus 500 points)");
    EXPECT_EQ(Failure(-1, 10, 3).Message, "Instance hors limites : A=-1 B=10 (au plus 500 points)");
    for (uint8_t preset : std::initializer_list<uint8_t>{1, 2, 3}) {
        EXPECT_FALSE(Host.Exists(FileOf(20, 10, preset)));
        EXPECT_FALSE(Host.Exists(FileOf(30, 20, preset)));
    }
    // Six records and 500 points are within the model.
    EXPECT_EQ(Generate(20, 10, 3).size(), 5u + 1 + 6 + 1 + 500);
}
