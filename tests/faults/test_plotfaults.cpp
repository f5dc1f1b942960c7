// The plot commands under faults of the system: missing folders and files,
// a full disk under "Data.dat" and "genere.plt", read-only files seen by an
// unprivileged user, too many open files. Each shows the failure text, what
// "Data.dat" and "genere.plt" hold afterwards, that gnuplot was not started,
// that no file stays open, and that the next command succeeds once the cause
// is gone.
#include "base/failures.h"
#include "plot/plotcommands.h"

#include "support/child_process.h"
#include "support/disk_faults.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace geninst;
using namespace geninst::testing;

namespace {

enum TCommand { Instance, Solution };

const std::string SolutionPath = "Solution/Solution.txt";
const std::string SolutionText = "1 2\r\n3 4\r\n";
const std::string OlderData = "an older Data.dat\r\n";
const std::string OlderScript = "an older genere.plt\r\n";

void RunCommand(TCommand command, TTestHost& host) {
    if (command == Instance)
        ShowInstance(host, 20, 10);
    else
        ShowSolution(host, 20, 10);
}

// What a command writes when nothing fails.
std::string CompleteData(TCommand command) {
    TTestHost host;
    host.WriteFile(SolutionPath, SolutionText);
    RunCommand(command, host);
    return host.ReadFile("tmp/Data.dat");
}

// "absent" when no regular file is there, "complete" for what the command
// writes when nothing fails, otherwise the bytes.
std::string State(const TTestHost& host, const std::string& relative, const std::string& complete) {
    std::error_code error;
    if (!fs::is_regular_file(host.PathOf(relative), error)) return "absent";
    const std::string bytes = host.ReadFile(relative);
    return bytes == complete ? "complete" : bytes;
}

struct TFault {
    const char* What;
    TCommand Command;
    std::function<void(TTestHost&)> Cause;
    std::string Failure;
    std::function<void(TTestHost&)> RemoveCause;
    std::string DataAfter;
    std::string ScriptAfter = "absent";
};

// A program folder with Solution.txt, an older Data.dat and no script.
void Prepare(TTestHost& host) {
    host.WriteFile(SolutionPath, SolutionText);
    host.WriteFile("tmp/Data.dat", OlderData);
}

// The failure, the descriptors it left open, both files and the starts of
// gnuplot after it, then the same once the cause is gone and the command
// given again.
TReport FailThenRecover(TTestHost& host, const TFault& fault, const std::string& complete) {
    const int descriptors = OpenDescriptorCount();
    fault.Cause(host);
    const std::string failure = FailureText([&] { RunCommand(fault.Command, host); });
    // The cause goes first, so that a folder without rights can be looked
    // into and the descriptors counted without a file limit.
    fault.RemoveCause(host);
    const int leftOpen = OpenDescriptorCount() - descriptors;
    TReport report{failure, "left open: " + std::to_string(leftOpen),
                   State(host, "tmp/Data.dat", complete), State(host, "tmp/genere.plt", "?"),
                   "started: " + std::to_string(host.Started.size())};
    report.push_back(FailureText([&] { RunCommand(fault.Command, host); }));
    report.push_back(State(host, "tmp/Data.dat", complete));
    const std::string script = State(host, "tmp/genere.plt", "?");
    report.push_back(script == "absent" ? "no script" : "a script");
    report.push_back("started: " + std::to_string(host.Started.size()));
    return report;
}

TReport Expected(const TFault& fault) {
    return {fault.Failure, "left open: 0", fault.DataAfter, fault.ScriptAfter, "started: 0",
            "done",        "complete",     "a script",      "started: 1"};
}

void Permissions(TTestHost& host, const std::string& relative, fs::perms perms) {
    fs::permissions(host.PathOf(relative), perms);
}

auto Remove(const std::string& relative) {
    return [=](TTestHost& h) { fs::remove_all(h.PathOf(relative)); };
}
auto FullDiskUnder(const std::string& relative) {
    return [=](TTestHost& h) {
        fs::remove(h.PathOf(relative));
        FillDiskAt(h.PathOf(relative));
    };
}
auto RoomUnder(const std::string& relative) {
    return [=](TTestHost& h) {
        EmptyDiskAt(h.PathOf(relative));
        fs::remove(h.PathOf(relative));
    };
}

} // namespace

TEST(PlotFaults, MissingFoldersAndFilesAndFullDisks) {
    const auto makeTmp = [](TTestHost& h) { fs::create_directory(h.PathOf("tmp")); };
    const auto makeSolution = [](TTestHost& h) {
        fs::create_directory(h.PathOf("Solution"));
        h.WriteFile(SolutionPath, SolutionText);
    };
    const TFault faults[] = {
        {"instance, tmp missing", Instance, Remove("tmp"), "Nom de fichier incorrect", makeTmp,
         "absent"},
        {"solution, tmp missing", Solution, Remove("tmp"), "Nom de fichier incorrect", makeTmp,
         "absent"},
        {"solution, Solution folder missing: Data.dat is already emptied", Solution,
         Remove("Solution"), "Nom de fichier incorrect", makeSolution, ""},
        {"solution, Solution.txt missing", Solution, Remove(SolutionPath), "Fichier introuvable",
         makeSolution, ""},
        {"solution, a folder named Solution.txt", Solution,
         [](TTestHost& h) {
             fs::remove(h.PathOf(SolutionPath));
             fs::create_directory(h.PathOf(SolutionPath));
         },
         "Accès au fichier refusé",
         [](TTestHost& h) {
             fs::remove(h.PathOf(SolutionPath));
             h.WriteFile(SolutionPath, SolutionText);
         },
         ""},
        {"instance, full disk under Data.dat", Instance, FullDiskUnder("tmp/Data.dat"),
         "Erreur E/S 28", RoomUnder("tmp/Data.dat"), "absent"},
        {"solution, full disk under Data.dat", Solution, FullDiskUnder("tmp/Data.dat"),
         "Erreur E/S 28", RoomUnder("tmp/Data.dat"), "absent"},
        {"instance, full disk under genere.plt: Data.dat is complete", Instance,
         FullDiskUnder("tmp/genere.plt"), "Erreur E/S 28", RoomUnder("tmp/genere.plt"), "complete"},
        {"solution, full disk under genere.plt: Data.dat is complete", Solution,
         FullDiskUnder("tmp/genere.plt"), "Erreur E/S 28", RoomUnder("tmp/genere.plt"), "complete"},
    };
    for (const TFault& fault : faults) {
        TTestHost host;
        Prepare(host);
        EXPECT_EQ(FailThenRecover(host, fault, CompleteData(fault.Command)), Expected(fault))
            << fault.What;
    }
}

TEST(PlotFaults, ReadOnlyFilesAndFoldersForAnUnprivilegedUser) {
    using fs::perms;
    const auto writable = [](const std::string& relative) {
        return
            [=](TTestHost& h) { Permissions(h, relative, perms::owner_read | perms::owner_write); };
    };
    const auto readOnly = [](const std::string& relative) {
        return [=](TTestHost& h) { Permissions(h, relative, perms::owner_read); };
    };
    const auto tmpReadOnly = [](TTestHost& h) {
        fs::remove(h.PathOf("tmp/Data.dat")); // an older file of its own would stay writable
        Permissions(h, "tmp", perms::owner_read | perms::owner_exec);
    };
    const auto tmpWritable = [](TTestHost& h) { Permissions(h, "tmp", perms::owner_all); };
    const auto olderScript = [](TTestHost& h) {
        h.WriteFile("tmp/genere.plt", OlderScript);
        Permissions(h, "tmp/genere.plt", perms::owner_read);
    };
    const TFault faults[] = {
        {"instance, tmp write-protected", Instance, tmpReadOnly, "Accès au fichier refusé",
         tmpWritable, "absent"},
        {"solution, tmp write-protected", Solution, tmpReadOnly, "Accès au fichier refusé",
         tmpWritable, "absent"},
        {"instance, Data.dat read-only: it keeps its bytes", Instance, readOnly("tmp/Data.dat"),
         "Accès au fichier refusé", writable("tmp/Data.dat"), OlderData},
        {"solution, Solution.txt unreadable: Data.dat is already emptied", Solution,
         [](TTestHost& h) { Permissions(h, SolutionPath, perms::none); }, "Accès au fichier refusé",
         readOnly(SolutionPath), ""},
        {"instance, genere.plt read-only: Data.dat complete, the script kept", Instance,
         olderScript, "Accès au fichier refusé", writable("tmp/genere.plt"), "complete",
         OlderScript},
        {"solution, genere.plt read-only", Solution, olderScript, "Accès au fichier refusé",
         writable("tmp/genere.plt"), "complete", OlderScript},
    };
    for (const TFault& fault : faults) {
        TTestHost host;
        Prepare(host);
        const std::string complete = CompleteData(fault.Command);
        ASSERT_TRUE(GiveToUnprivilegedUser(host.ProgramFolder()));
        EXPECT_EQ(AsUnprivilegedUser([&] { return FailThenRecover(host, fault, complete); }),
                  Expected(fault))
            << fault.What;
    }
}

TEST(PlotFaults, TooManyOpenFiles) {
    // The solution holds "Data.dat" open while it opens "Solution.txt": with
    // one descriptor free the first is created (and emptied), the second fails.
    const struct {
        TCommand Command;
        int FreeDescriptors;
        std::string DataAfter;
    } cases[] = {{Instance, 0, OlderData}, {Solution, 0, OlderData}, {Solution, 1, ""}};
    for (const auto& c : cases) {
        TTestHost host;
        const std::string complete = CompleteData(c.Command);
        const TReport report = InChildProcess([&]() -> TReport {
            rlimit original{};
            getrlimit(RLIMIT_NOFILE, &original);
            // The sanitizers check each object type once, through a pipe of
            // their own: a first run makes those checks while there are
            // descriptors.
            Prepare(host);
            RunCommand(c.Command, host);
            FailureText([] { throw TIOError(io_code::TooManyOpenFiles); });
            Prepare(host);
            fs::remove(host.PathOf("tmp/genere.plt"));
            host.Started.clear();
            const TFault fault{"",
                               c.Command,
                               [&](TTestHost&) {
                                   const int next =
                                       open("/dev/null", O_RDONLY); // the lowest free number
                                   close(next);
                                   rlimit limit = original;
                                   limit.rlim_cur = static_cast<rlim_t>(next) +
                                                    static_cast<rlim_t>(c.FreeDescriptors);
                                   setrlimit(RLIMIT_NOFILE, &limit);
                               },
                               "",
                               [&](TTestHost&) { setrlimit(RLIMIT_NOFILE, &original); },
                               ""};
            return FailThenRecover(host, fault, complete);
        });
        EXPECT_EQ(report,
                  (TReport{"Trop de fichiers ouverts", "left open: 0", c.DataAfter, "absent",
                           "started: 0", "done", "complete", "a script", "started: 1"}))
            << c.Command << " with " << c.FreeDescriptors << " free";
    }
}

TEST(OddSolutionFiles, CarriageReturnAloneIsOneLine) {
    // SkipLine passes a CR alone: after the first pair the rest of the file
    // is the rest of that one line.
    TTestHost host;
    host.WriteFile(SolutionPath, "1 2\r3 4\r5 6\r");
    ShowSolution(host, 20, 10);
    EXPECT_EQ(host.ReadFile("tmp/Data.dat"), "1 2\r\n");
}
