// Every file that geninst-cli writes, against a link that someone put where
// the file goes: the user's file that the link leads to stays byte for byte.
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace geninst;
using namespace geninst::testing;

namespace {

// The samples that init copies: the built program's own.
std::string Sample(const std::string& relative) {
    return ReadWholeFile(fs::path(GENINST_CLI).parent_path().string() + "/" + relative);
}

const std::string Notes = "my notes, not to be lost\r\n";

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
