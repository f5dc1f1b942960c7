// The program folder a user works in: the installed one when the user may
// write to it, else a per-user folder laid out once and then taken as found.
// Each case runs as an unprivileged user in a child process, with its own
// HOME and XDG_DATA_HOME.
#include "platform/folders.h"
#include "platform/programfolder.h"
#include "support/child_process.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace geninst::testing {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder with an installed program folder that only root may write
// to, and a home of the unprivileged user.
struct TScratch {
    TTempFolder Temp;
    std::string Root = Temp.Path();
    std::string Installed = Root + "installed/";
    std::string Home = Root + "home";

    TScratch() {
        chmod(Root.c_str(), 0755);
        WriteFile(Installed + "Data/Data_From_Fendru.txt", "sample data\r\n");
        WriteFile(Installed + "Solution/Solution.txt", "0 0\r\n30 0\r\n");
        WriteFile(Installed + "gnuplot/bin/wgnuplot", "front end");
        fs::create_directories(Installed + "tmp");
        fs::create_directories(Home);
        EXPECT_TRUE(GiveToUnprivilegedUser(Home));
        chmod(Installed.c_str(), 0555);
    }
    ~TScratch() { chmod(Installed.c_str(), 0755); }

    // `path` with the scratch folder written as "S/".
    std::string Short(const std::string& path) const {
        return path.starts_with(Root) ? "S/" + path.substr(Root.size()) : path;
    }
};

struct TCase {
    const char* Name;
    // XDG_DATA_HOME, "S/" standing for the scratch folder; nullptr: unset.
    const char* DataHome;
    bool InstalledIsTheUsers;
    std::function<void(const TScratch&)> Prepare;                     // run as the user
    std::function<TReport(const TScratch&, const std::string&)> Look; // at the chosen folder
    TReport Expected; // the first choice, the second, then what Look saw
    // How the laid-out folder gets its name: as the system does it, or as a
    // stand-in plays a file system or another start.
    TRenameNoReplace Rename = RenameNoReplace;
    std::vector<std::string> NotInstalled = {}; // below the installed folder
};

// Another start of the program that takes the folder's name first.
int TakenFirst(const char* from, const char* to) {
    mkdir(to, 0700);
    return RenameNoReplace(from, to);
}

// A file system that cannot rename without replacing.
int Refused(const char*, const char*) {
    errno = EINVAL;
    return -1;
}
int NotOnThisSystem(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}
int TakenFirstThenRefused(const char*, const char* to) {
    mkdir(to, 0700);
    return NotOnThisSystem(nullptr, nullptr);
}

// The choice, and what a start says of a problem, as both faces say it.
std::string Describe(const TScratch& scratch, const TProgramFolderChoice& choice) {
    std::string problem = ProgramFolderProblemText(choice);
    for (std::size_t at; (at = problem.find(scratch.Root)) != std::string::npos;)
        problem.replace(at, scratch.Root.size(), "S/");
    return scratch.Short(choice.Folder) + (choice.Made ? " made" : " found") +
           (problem.empty() ? "" : ": " + problem);
}

std::string Mode(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return "missing";
    char text[8];
    std::snprintf(text, sizeof text, "%o", status.st_mode & 07777);
    return text;
}

std::string Exists(const std::string& path) {
    return (fs::exists(fs::symlink_status(path)) ? "" : "no ") + path.substr(path.rfind('/') + 1);
}

void Nothing(const TScratch&) {}
TReport NothingToLook(const TScratch&, const std::string&) {
    return {};
}

// The laid-out folder as a fresh home gets it, with the user's umask.
TReport LaidOut(const TScratch& s, const std::string& folder) {
    return {ReadFile(folder + "Data/Data_From_Fendru.txt"),
            ReadFile(folder + "Solution/Solution.txt"),
            s.Short(fs::read_symlink(folder + "gnuplot/bin/wgnuplot")),
            fs::is_empty(folder + "tmp") ? "tmp empty" : "tmp not empty",
            Mode(folder) + " " + Mode(folder + "Data") + " " +
                Mode(folder + "Data/Data_From_Fendru.txt")};
}

// What lies beside the folder: nothing left of the laying out.
std::string Beside(const std::string& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(fs::path(folder).parent_path().parent_path()))
        names += (names.empty() ? "" : " ") + entry.path().filename().string();
    return names;
}

// The folder that another start made: nothing laid out in it, and nothing
// of this start's left beside it.
TReport AsTheOtherStartLeftIt(const TScratch&, const std::string& folder) {
    return {Exists(folder + "Data"), Beside(folder)};
}

void LinkTo(const TScratch& s, const std::string& target) {
    fs::create_directories(s.Home + "/.local/share");
    fs::create_directory_symlink(target, s.Home + "/.local/share/geninst");
}

TEST(ProgramFolder, ChosenAndLaidOutForTheUser) {
    const std::string local = "S/home/.local/share/geninst/";
    const std::string cannot = "cannot use your program folder: ";
    const std::string dangling =
        cannot + local.substr(0, local.size() - 1) + ": a link to a folder that is not there";
    const std::string others =
        cannot + local.substr(0, local.size() - 1) + ": the folder belongs to another user";
    const std::string file = cannot + "S/home/geninst: Not a directory";
    const TCase cases[] = {
        {"a fresh home: made from the installed folder with the user's umask, then found",
         nullptr,
         false,
         Nothing,
         [](const TScratch& s, const std::string& folder) {
             TReport seen = LaidOut(s, folder);
             seen.push_back(Mode(s.Home + "/.local") + " " + Mode(s.Home + "/.local/share"));
             return seen;
         },
         {local + " made", local + " found", "sample data\r\n", "0 0\r\n30 0\r\n",
          "S/installed/gnuplot/bin/wgnuplot", "tmp empty", "750 750 640", "700 700"}},
        {"XDG_DATA_HOME names the place",
         "S/home/data/",
         false,
         Nothing,
         NothingToLook,
         {"S/home/data/geninst/ made", "S/home/data/geninst/ found"}},
        {"a relative XDG_DATA_HOME counts as unset",
         "relative",
         false,
         Nothing,
         NothingToLook,
         {local + " made", local + " found"}},
        {"a folder the user has is taken as it is",
         nullptr,
         false,
         [](const TScratch& s) { fs::create_directories(s.Home + "/.local/share/geninst/Data"); },
         [](const TScratch&, const std::string& folder) {
             return TReport{Exists(folder + "Solution"), Exists(folder + "tmp")};
         },
         {local + " found", local + " found", "no Solution", "no tmp"}},
        {"a link to a folder of the user's own is followed, and nothing laid out there",
         nullptr,
         false,
         [](const TScratch& s) {
             fs::create_directories(s.Home + "/elsewhere");
             LinkTo(s, s.Home + "/elsewhere");
         },
         [](const TScratch& s, const std::string&) {
             return TReport{Exists(s.Home + "/elsewhere/Data")};
         },
         {local + " found", local + " found", "no Data"}},
        {"a dangling link is not followed to make the folder",
         nullptr,
         false,
         [](const TScratch& s) { LinkTo(s, s.Home + "/elsewhere"); },
         [](const TScratch& s, const std::string&) {
             return TReport{Exists(s.Home + "/elsewhere")};
         },
         {"S/installed/ found: " + dangling, "S/installed/ found: " + dangling, "no elsewhere"}},
        {"a link to another user's folder is not taken",
         nullptr,
         false,
         [](const TScratch& s) { LinkTo(s, s.Installed); },
         NothingToLook,
         {"S/installed/ found: " + others, "S/installed/ found: " + others}},
        {"a file in the folder's place",
         "S/home",
         false,
         [](const TScratch& s) { WriteFile(s.Home + "/geninst", "a file"); },
         NothingToLook,
         {"S/installed/ found: " + file, "S/installed/ found: " + file}},
        {"an installed folder the user may write to is the folder",
         nullptr,
         true,
         [](const TScratch& s) { fs::create_directories(s.Home + "/own"); },
         [](const TScratch& s, const std::string&) { return TReport{Exists(s.Home + "/.local")}; },
         {"S/home/own/ found", "S/home/own/ found", "no .local"}},
        {"samples that are not installed are left out, and the rest laid out",
         nullptr,
         false,
         Nothing,
         [](const TScratch&, const std::string& folder) {
             return TReport{Exists(folder + "Data/Data_From_Fendru.txt"),
                            Exists(folder + "Solution/Solution.txt"), Exists(folder + "tmp"),
                            Exists(folder + "gnuplot/bin/wgnuplot")};
         },
         {local + " made", local + " found", "no Data_From_Fendru.txt", "no Solution.txt", "tmp",
          "wgnuplot"},
         RenameNoReplace,
         {"Data/Data_From_Fendru.txt", "Solution/Solution.txt"}},
        {"a folder another start made meanwhile is not replaced",
         nullptr,
         false,
         Nothing,
         AsTheOtherStartLeftIt,
         {local + " found", local + " found", "no Data", "geninst"},
         TakenFirst},
        {"a file system that cannot rename without replacing: the name made, the parts moved in",
         nullptr,
         false,
         Nothing,
         [](const TScratch& s, const std::string& folder) {
             TReport seen = LaidOut(s, folder);
             seen.push_back(Beside(folder));
             return seen;
         },
         {local + " made", local + " found", "sample data\r\n", "0 0\r\n30 0\r\n",
          "S/installed/gnuplot/bin/wgnuplot", "tmp empty", "750 750 640", "geninst"},
         Refused},
        {"without the system call, a name taken meanwhile is not replaced either",
         nullptr,
         false,
         Nothing,
         AsTheOtherStartLeftIt,
         {local + " found", local + " found", "no Data", "geninst"},
         TakenFirstThenRefused},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratch scratch;
        for (const std::string& missing : c.NotInstalled)
            fs::remove(scratch.Installed + missing);
        const TReport report = AsUnprivilegedUser([&] {
            umask(027);
            setenv("HOME", scratch.Home.c_str(), 1);
            std::string dataHome = c.DataHome ? c.DataHome : "";
            if (dataHome.starts_with("S/")) dataHome = scratch.Root + dataHome.substr(2);
            if (c.DataHome)
                setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
            c.Prepare(scratch);
            const std::string installed =
                c.InstalledIsTheUsers ? scratch.Home + "/own/" : scratch.Installed;
            const TProgramFolderChoice first = ChooseProgramFolder(installed, false, c.Rename);
            const TProgramFolderChoice second = ChooseProgramFolder(installed, false, c.Rename);
            TReport seen{Describe(scratch, first), Describe(scratch, second)};
            for (std::string& line : c.Look(scratch, first.Folder))
                seen.push_back(line);
            return seen;
        });
        EXPECT_EQ(report, c.Expected);
    }
}

// A package's folder is not for data, even for a user who may write to it
// (root): the per-user folder is made from it, and it stays as it was.
TEST(ProgramFolder, APackagesFolderIsNeverTheFolder) {
    TScratch scratch;
    const TReport report = AsUnprivilegedUser([&] {
        setenv("HOME", scratch.Home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        fs::create_directories(scratch.Home + "/own/gnuplot/bin");
        WriteFile(scratch.Home + "/own/Data/Data_From_Fendru.txt", "packaged data\r\n");
        const std::string installed = scratch.Home + "/own/";
        const TProgramFolderChoice writable = ChooseProgramFolder(installed, false);
        const TProgramFolderChoice packaged = ChooseProgramFolder(installed, true);
        return TReport{Describe(scratch, writable), Describe(scratch, packaged),
                       ReadFile(packaged.Folder + "Data/Data_From_Fendru.txt"),
                       Exists(installed + "tmp")};
    });
    EXPECT_EQ(report, (TReport{"S/home/own/ found", "S/home/.local/share/geninst/ made",
                               "packaged data\r\n", "no tmp"}));
}

// Working in the package's folder by --folder is refused, by whatever path
// it is named, with the user's own folder named instead.
TEST(ProgramFolder, APackagesFolderGivenToWorkInIsRefusedNamingTheUsersOwn) {
    TScratch scratch;
    fs::create_directory_symlink(scratch.Installed, scratch.Root + "link");
    fs::create_directories(scratch.Root + "other");
    const std::string refused =
        " is the package's program folder, which is never written: work in your own, " +
        scratch.Home + "/data/geninst/, which is used without --folder";
    const struct {
        std::string Folder;
        bool Package;
        std::string Problem;
    } cases[] = {
        {scratch.Installed, true, scratch.Installed + refused},
        {scratch.Root + "installed", true, scratch.Root + "installed" + refused},
        {scratch.Root + "link/", true, scratch.Root + "link/" + refused},
        {scratch.Root + "installed/./", true, scratch.Root + "installed/./" + refused},
        {scratch.Root + "other/", true, ""},
        {scratch.Root + "missing/", true, ""},
        {scratch.Installed, false, ""},
    };
    for (const auto& c : cases) {
        const TReport report = InChildProcess([&] {
            setenv("XDG_DATA_HOME", (scratch.Home + "/data").c_str(), 1);
            return TReport{PackageFolderProblem(c.Folder, scratch.Installed, c.Package)};
        });
        EXPECT_EQ(report, TReport{c.Problem}) << c.Folder << (c.Package ? " of a package" : "");
    }
}

// Every program folder is laid out by one list of steps, on the folders'
// bytes as they are given: nothing is normalised on the way.
TEST(ProgramFolder, LaidOutStepByStepOnTheFoldersAsGiven) {
    struct TRecord final : platform::TProgramFolderLayout {
        std::vector<std::string> Steps;
        void MakeFolder(const std::string& folder) override { Steps.push_back("folder " + folder); }
        void CopySample(const std::string& from, const std::string& to) override {
            Steps.push_back("copy " + from + " -> " + to);
        }
        void LinkFrontEnd(const std::string& from, const std::string& to) override {
            Steps.push_back("link " + from + " -> " + to);
        }
    } record;
    platform::LayOutProgramFolder(platform::TProgramFolder("in//./"),
                                  platform::TProgramFolder("/out/../x/"), record);
    EXPECT_EQ(record.Steps,
              (std::vector<std::string>{
                  "folder /out/../x/Data", "folder /out/../x/Solution", "folder /out/../x/tmp",
                  "folder /out/../x/gnuplot", "folder /out/../x/gnuplot/bin",
                  "copy in//./Data/Data_From_Fendru.txt -> /out/../x/Data/Data_From_Fendru.txt",
                  "copy in//./Solution/Solution.txt -> /out/../x/Solution/Solution.txt",
                  "link in//./gnuplot/bin/wgnuplot -> /out/../x/gnuplot/bin/wgnuplot"}));
}

} // namespace
} // namespace geninst::testing
