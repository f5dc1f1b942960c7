// Every file that geninst-cli writes, against what can stand in its way: a
// link that someone put where the file or its part file goes, a disk that
// fills up, a kill before the new file is in place. The user's file that a
// link leads to stays byte for byte, and an old file stays whole until the
// new one is.
#include "support/child_process.h"
#include "support/cli_run.h"
#include "support/disk_faults.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sys/resource.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace geninst;
using namespace geninst::testing;

namespace {

// The samples that init copies: the built program's own.
std::string Sample(const std::string& relative) {
    return ReadWholeFile(fs::path(GENINST_CLI).parent_path().string() + "/" + relative);
}

const std::string Notes = "my notes, not to be lost\r\n";
const std::string VrpPath = "Data/Fendru_H_1_Instance_20_10.vrp";

// A program folder with the source data file and the user's notes beside it.
struct TFolder : TProgramFolder {
    TFolder() {
        WriteFile("Data/Data_From_Fendru.txt", Sample("Data/Data_From_Fendru.txt"));
        WriteFile("notes.txt", Notes);
    }
    // `relative` made a link to the notes.
    void PlantLink(const std::string& relative) const {
        fs::create_directories(fs::path(PathOf(relative)).parent_path());
        fs::remove(PathOf(relative));
        fs::create_symlink(PathOf("notes.txt"), PathOf(relative));
    }
    // {F} in `text` as this folder.
    std::string Expand(std::string text) const {
        for (std::size_t at; (at = text.find("{F}")) != std::string::npos;)
            text.replace(at, 3, ProgramFolder());
        return text;
    }
};

// The names of the files in `folder`.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(WriteFaults, ALinkInTheWayOfAFileNeverLeadsTheWritingToTheUsersFile) {
    const std::string refused = "the file is a symbolic link, which is never written through: "
                                "remove the link, then try again";
    const struct {
        const char* Case;
        std::vector<std::string> Arguments; // {F} the program folder
        std::vector<std::string> Links;     // made links to the notes
        // Exit 1: the first link is refused with this hint. Exit 0: each
        // link that is not a part file's is replaced by the file written.
        int Exit;
    } cases[] = {
        {"the instance file", {"generate", "H1"}, {"Data/Fendru_H_1_Instance_20_10.txt"}, 1},
        {"Data.dat of the instance plot", {"instance", "H1"}, {"tmp/Data.dat"}, 1},
        {"Data.dat of the solution plot", {"solution", "H1"}, {"tmp/Data.dat"}, 1},
        {"genere.plt", {"instance", "H1"}, {"tmp/genere.plt"}, 1},
        {"the exported file", {"export", "H1", "--capacity", "100"}, {VrpPath}, 0},
        {"export --output",
         {"export", "H1", "--capacity", "100", "--output", "{F}out/h1.vrp"},
         {"out/h1.vrp"},
         0},
        {"the pictures' copies and their former part names",
         {"instance", "H1", "--output", "{F}pictures/h1"},
         {"pictures/h1.png.part", "pictures/h1.gif"},
         0},
        {"the figure's part files",
         {"figure", "H1", "--format", "pdf,png", "--output", "{F}figures/h1"},
         {"figures/h1.png.part", "figures/h1.pdf"},
         0},
        {"the figure's part file in tmp",
         {"figure", "H1", "--format", "pdf"},
         {"tmp/figure.pdf.part"},
         0},
        {"Solution.txt from a solution",
         {"solution", "H1", "--sol", "{F}h1.sol"},
         {"Solution/Solution.txt"},
         0},
    };
    for (const auto& c : cases) {
        TFolder folder;
        folder.WriteFile("h1.sol", "Route #1: 1 2 3\n");
        for (const std::string& link : c.Links)
            folder.PlantLink(link);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.Arguments)
            arguments.push_back(folder.Expand(argument));
        const TProgramResult result = folder.Cli(arguments);

        EXPECT_TRUE(folder.ReadFile("notes.txt") == Notes) << c.Case << ": the notes changed";
        EXPECT_EQ(result.Exit, c.Exit) << c.Case << "\n" << result.Err;
        if (c.Exit == 1) {
            EXPECT_EQ(result.Err, "geninst-cli: " + folder.PathOf(c.Links[0]) + ": " + refused +
                                      "\nAccès au fichier refusé.\n")
                << c.Case;
            EXPECT_TRUE(fs::is_symlink(folder.PathOf(c.Links[0]))) << c.Case << ": left as it is";
            continue;
        }
        for (const std::string& link : c.Links) {
            const std::string path = folder.PathOf(link);
            if (link.ends_with(".part"))
                EXPECT_TRUE(fs::is_symlink(path)) << c.Case << ": not ours, left as it is";
            else
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)) &&
                            fs::file_size(path) > 0)
                    << c.Case << ": " << link << " replaced by the file written";
        }
    }
}

TEST(WriteFaults, EveryFileOfOurOwnIsWrittenBesideOnTheDiskBeforeItTakesTheOldOnesPlace) {
    const struct {
        const char* Case;
        std::vector<std::string> Arguments;
        std::string Watched;            // the calls on paths that begin with it
        std::vector<std::string> Calls; // <n>: the new file's number
    } cases[] = {
        {"export",
         {"export", "H1", "--capacity", "100"},
         "{F}" + VrpPath,
         {"write {F}" + VrpPath + ".<n>.new", "flush {F}" + VrpPath + ".<n>.new",
          "rename {F}" + VrpPath + ".<n>.new {F}" + VrpPath}},
        {"export --output",
         {"export", "H1", "--capacity", "100", "--output", "{F}h1.vrp"},
         "{F}h1.vrp",
         {"write {F}h1.vrp.<n>.new", "flush {F}h1.vrp.<n>.new",
          "rename {F}h1.vrp.<n>.new {F}h1.vrp"}},
        {"Solution.txt from a solution, the old one kept",
         {"solution", "H1", "--sol", "{F}h1.sol"},
         "{F}Solution/Solution.txt",
         {"write {F}Solution/Solution.txt.<n>.new", "flush {F}Solution/Solution.txt.<n>.new",
          "link {F}Solution/Solution.txt {F}Solution/Solution.txt.previous",
          "rename {F}Solution/Solution.txt.<n>.new {F}Solution/Solution.txt"}},
        {"the copy of a picture",
         {"instance", "H1", "--output", "{F}h1"},
         "{F}h1.png",
         {"write {F}h1.png.<n>.new", "flush {F}h1.png.<n>.new",
          "rename {F}h1.png.<n>.new {F}h1.png"}},
        // gnuplot writes the figure: only its flush and move are ours.
        {"a figure",
         {"figure", "H1", "--format", "svg", "--output", "{F}h1"},
         "{F}h1.svg",
         {"flush {F}h1.svg.<n>.new", "rename {F}h1.svg.<n>.new {F}h1.svg"}},
        // A sample takes no file's place: a second name, where none is.
        {"init's sample",
         {"init", "{F}laid out"},
         "{F}laid out/Data/Data_From_Fendru.txt",
         {"write {F}laid out/Data/Data_From_Fendru.txt.<n>.new",
          "flush {F}laid out/Data/Data_From_Fendru.txt.<n>.new",
          "link {F}laid out/Data/Data_From_Fendru.txt.<n>.new "
          "{F}laid out/Data/Data_From_Fendru.txt"}},
    };
    const std::regex number(R"(\.[0-9a-f]{8}\.new)");
    for (const auto& c : cases) {
        TFolder folder;
        folder.WriteFile("h1.sol", "Route #1: 1 2 3\n");
        for (const char* old : {"h1.vrp", "h1.png", "h1.svg"})
            folder.WriteFile(old, "an older file");
        std::vector<std::string> arguments;
        for (const std::string& argument : c.Arguments)
            arguments.push_back(folder.Expand(argument));
        std::vector<std::string> calls;
        {
            const TDiskCalls record(folder.Expand(c.Watched));
            const TProgramResult result = folder.Cli(arguments);
            EXPECT_EQ(result.Exit, 0) << c.Case << "\n" << result.Err;
            calls = record.Calls();
        }
        for (std::string& call : calls)
            call = std::regex_replace(call, number, ".<n>.new");
        std::vector<std::string> expected;
        for (const std::string& call : c.Calls)
            expected.push_back(folder.Expand(call));
        EXPECT_EQ(calls, expected) << c.Case;
    }
}

TEST(WriteFaults, ExportOntoAFullDiskLeavesTheOldFileWhole) {
    for (const bool output : {false, true}) {
        TFolder folder;
        const std::string path = output ? folder.PathOf("h1.vrp") : folder.PathOf(VrpPath);
        folder.WriteFile(output ? "h1.vrp" : VrpPath, "NAME : an older export\nEOF\n");
        std::vector<std::string> arguments{"export", "H1", "--capacity", "100"};
        if (output) arguments.insert(arguments.end(), {"--output", path});
        TProgramResult result;
        {
            const TFullDisk full(path);
            result = folder.Cli(arguments);
        }
        EXPECT_EQ(result.Exit, 1);
        EXPECT_EQ(result.Err, "geninst-cli: " + path + ": the disk is full\nErreur E/S 28.\n");
        EXPECT_EQ(ReadWholeFile(path), "NAME : an older export\nEOF\n") << output;
        const std::string folderOf = fs::path(path).parent_path().string();
        for (const std::string& name : Names(folderOf))
            EXPECT_FALSE(name.ends_with(".new")) << name << ": nothing half written beside it";
    }
}

TEST(WriteFaults, AnExportKilledBeforeItsFileIsInPlaceLeavesTheOldFileWhole) {
    TFolder folder;
    const std::string old = "NAME : an older export\nEOF\n";
    folder.WriteFile(VrpPath, old);
    const pid_t child = fork();
    if (child == 0) {
        // The writer stopped between its last write and the move, as kill -9 stops it.
        KillBeforePlacingAt(folder.PathOf(VrpPath));
        const int exit = folder.Cli({"export", "H1", "--capacity", "100"}).Exit;
        _exit(exit == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(folder.ReadFile(VrpPath), old);
    // The next export replaces it.
    EXPECT_EQ(folder.Cli({"export", "H1", "--capacity", "100"}).Exit, 0);
    EXPECT_TRUE(folder.ReadFile(VrpPath).starts_with("NAME : Fendru-H1-n201\n"));
}

TEST(WriteFaults, InitThatFailsPartWayLeavesNoSampleForTheNextInitToKeep) {
    TFolder folder;
    const std::string laidOut = folder.PathOf("laid out");
    // A file size limit stops the copies after ten bytes, as a disk that
    // fills up does; the system's error is EFBIG.
    const TReport first = InChildProcess([&]() -> TReport {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 10;
        setrlimit(RLIMIT_FSIZE, &limit);
        const TProgramResult result = RunCommandLine({"init", laidOut});
        const std::vector<std::string> last = LastLines(result.Err, 1);
        return {std::to_string(result.Exit), last.empty() ? "" : last.front()};
    });
    EXPECT_EQ(first, (TReport{"1", "Erreur E/S 27."}));
    EXPECT_FALSE(fs::exists(laidOut + "/Data/Data_From_Fendru.txt"));
    EXPECT_TRUE(Names(laidOut + "/Data").empty()) << "nothing half copied beside it";

    const TProgramResult second = RunCommandLine({"init", laidOut});
    EXPECT_EQ(second.Exit, 0) << second.Err;
    EXPECT_EQ(second.Err, "");
    EXPECT_EQ(ReadWholeFile(laidOut + "/Data/Data_From_Fendru.txt"),
              Sample("Data/Data_From_Fendru.txt"));
    EXPECT_EQ(ReadWholeFile(laidOut + "/Solution/Solution.txt"), Sample("Solution/Solution.txt"));
}
