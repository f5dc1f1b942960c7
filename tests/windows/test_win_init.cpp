// init on Windows: a program folder laid out on the drive of the one it is
// copied from, whose front end then plots through the stand-in gnuplot.
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>

using geninst::testing::ReadWholeFile;
using geninst::testing::RunProgram;
using geninst::testing::TTempFolder;
using geninst::testing::Utf8Path;
using geninst::testing::WaitUntil;

namespace fs = std::filesystem;

namespace {

// A program folder as the zip unpacks it, in `folder`, with the built
// front end.
void UnpackProgramFolder(const std::string& folder) {
    for (const char* sub : {"", "Data", "Solution", "tmp", "gnuplot", "gnuplot\\bin"})
        fs::create_directory(Utf8Path(folder + sub));
    fs::copy_file(GENINST_SOURCE_DIR "/data/Data/Data_From_Fendru.txt",
                  Utf8Path(folder + "Data\\Data_From_Fendru.txt"));
    fs::copy_file(GENINST_SOURCE_DIR "/data/Solution/Solution.txt",
                  Utf8Path(folder + "Solution\\Solution.txt"));
    fs::copy_file(fs::path(GENINST_FRONTEND), Utf8Path(folder + "gnuplot\\bin\\wgnuplot.exe"));
}

// Whether the folder holds a file whose name starts with `start`.
bool HoldsFileStartingWith(const std::string& folder, const std::string& start) {
    for (const auto& entry : fs::directory_iterator(Utf8Path(folder)))
        if (entry.path().filename().string().starts_with(start)) return true;
    return false;
}

} // namespace

TEST(WindowsInit, AFolderOnTheDriveOfTheProgramFolderGetsTheFrontEndAndPlots) {
    // Both under the temporary folder, on the drive of the wine prefix (C:).
    TTempFolder base;
    const std::string program = base.Path() + "geninst\\";
    const std::string plain = base.Path() + "plain\\";
    UnpackProgramFolder(program);
    ASSERT_EQ(program.substr(0, 2), plain.substr(0, 2));

    const auto init = RunProgram({GENINST_CLI, "--folder", program, "init", base.Path() + "plain"},
                                 geninst::testing::RootFolder);
    EXPECT_EQ(init.Exit, 0) << init.Err;
    EXPECT_EQ(init.Err, "");
    EXPECT_EQ(init.Out, plain + "\n");
    const std::string frontEnd = ReadWholeFile(program + "gnuplot\\bin\\wgnuplot.exe");
    ASSERT_FALSE(frontEnd.empty());
    EXPECT_TRUE(ReadWholeFile(plain + "gnuplot\\bin\\wgnuplot.exe") == frontEnd)
        << "the front end copied whole";

    // The new folder's front end runs the gnuplot it finds.
    const auto plot =
        RunProgram({GENINST_CLI, "--folder", plain, "instance", "H1"}, geninst::testing::RootFolder,
                   {"GENINST_GNUPLOT=" GENINST_STANDIN_GNUPLOT});
    EXPECT_EQ(plot.Exit, 0) << plot.Err;
    EXPECT_EQ(plot.Err, "");
    const std::string tmp = plain + "tmp\\";
    // The stand-in's record is whole once it holds its three lines.
    ASSERT_TRUE(WaitUntil([&] {
        const std::string record = ReadWholeFile(tmp + "gnuplot.txt");
        return std::count(record.begin(), record.end(), '\n') == 3;
    }));
    const std::string record = ReadWholeFile(tmp + "gnuplot.txt");
    EXPECT_EQ(fs::path(Utf8Path(record.substr(0, record.find('\n')))),
              fs::path(GENINST_STANDIN_GNUPLOT).make_preferred());
    EXPECT_NE(ReadWholeFile(tmp + "given.plt").find("courbe.png"), std::string::npos);
    // The front end removes its translated script once gnuplot has ended.
    EXPECT_TRUE(WaitUntil([&] { return !HoldsFileStartingWith(tmp, "gnp"); }));
}
