// Instance generation under faults of the system: paths that are missing or
// refused, read-only files seen by an unprivileged user, too many open files
// and a write that fails part way. Each shows the failure text, what is on
// disk afterwards, that no file stays open, and that the next command
// succeeds once the cause is gone.
#include "base/failures.h"
#include "instance/instancefile.h"

#include "support/child_process.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace geninst;
using namespace geninst::testing;

namespace {

const std::string SourcePath = "Data/Data_From_Fendru.txt";
const std::string Source = "a\r\nb\r\nc\r\n200 -50 40 750.25 3 60 -10 1200 7\r\n";
const std::string InstancePath = "Data/Fendru_H_1_Instance_20_10.txt";

struct TFault {
    const char* What;
    std::function<void(TTestHost&)> Cause;
    std::string Failure;
    std::function<void(TTestHost&)> RemoveCause;
    std::string InstanceAfter; // "absent", or the file's bytes
};

std::string InstanceState(const TTestHost& host) {
    return fs::is_regular_file(host.PathOf(InstancePath)) ? host.ReadFile(InstancePath) : "absent";
}

// The failure, the descriptors it left open, the instance file after it, and
// the next command once the cause is gone.
TReport FailThenRecover(TTestHost& host, const TFault& fault) {
    const int descriptors = OpenDescriptorCount();
    fault.Cause(host);
    const std::string failure = FailureText([&] { GenerateInstanceFile(host, 20, 10, 1); });
    const int leftOpen = OpenDescriptorCount() - descriptors;
    fault.RemoveCause(host); // first, so that a folder without search right can be looked into
    const std::string after = InstanceState(host);
    const std::string next = FailureText([&] { GenerateInstanceFile(host, 20, 10, 1); });
    const std::string text = InstanceState(host);
    return {failure, "left open: " + std::to_string(leftOpen), after, next,
            std::to_string(std::count(text.begin(), text.end(), '\n')) + " lines"};
}

void ExpectFailThenRecover(const TReport& report, const TFault& fault) {
    EXPECT_EQ(report,
              (TReport{fault.Failure, "left open: 0", fault.InstanceAfter, "done", "209 lines"}))
        << fault.What;
}

void Permissions(TTestHost& host, const std::string& relative, fs::perms perms) {
    fs::permissions(host.PathOf(relative), perms);
}

} // namespace

TEST(InstanceFaults, MissingAndBlockedPaths) {
    const TFault faults[] = {
        {"Data folder missing", [](TTestHost& h) { fs::remove_all(h.PathOf("Data")); },
         "Nom de fichier incorrect",
         [](TTestHost& h) {
             fs::create_directory(h.PathOf("Data"));
             h.WriteFile(SourcePath, Source);
         },
         "absent"},
        {"a file where the Data folder should be",
         [](TTestHost& h) {
             fs::remove_all(h.PathOf("Data"));
             h.WriteFile("Data", "not a folder");
         },
         "Nom de fichier incorrect",
         [](TTestHost& h) {
             fs::remove(h.PathOf("Data"));
             fs::create_directory(h.PathOf("Data"));
             h.WriteFile(SourcePath, Source);
         },
         "absent"},
        {"source data file missing", [](TTestHost& h) { fs::remove(h.PathOf(SourcePath)); },
         "Fichier introuvable", [](TTestHost& h) { h.WriteFile(SourcePath, Source); }, "absent"},
        {"a folder where the source data file should be",
         [](TTestHost& h) {
             fs::remove(h.PathOf(SourcePath));
             fs::create_directory(h.PathOf(SourcePath));
         },
         "Accès au fichier refusé",
         [](TTestHost& h) {
             fs::remove(h.PathOf(SourcePath));
             h.WriteFile(SourcePath, Source);
         },
         "absent"},
    };
    for (const TFault& fault : faults) {
        TTestHost host;
        host.WriteFile(SourcePath, Source);
        ExpectFailThenRecover(FailThenRecover(host, fault), fault);
    }
}

TEST(InstanceFaults, ReadOnlyFilesAndFoldersForAnUnprivilegedUser) {
    using fs::perms;
    const TFault faults[] = {
        {"Data folder write-protected",
         [](TTestHost& h) { Permissions(h, "Data", perms::owner_read | perms::owner_exec); },
         "Accès au fichier refusé", [](TTestHost& h) { Permissions(h, "Data", perms::owner_all); },
         "absent"},
        {"Data folder without search right",
         [](TTestHost& h) { Permissions(h, "Data", perms::owner_read | perms::owner_write); },
         "Accès au fichier refusé", [](TTestHost& h) { Permissions(h, "Data", perms::owner_all); },
         "absent"},
        {"source data file unreadable",
         [](TTestHost& h) { Permissions(h, SourcePath, perms::none); }, "Accès au fichier refusé",
         [](TTestHost& h) { Permissions(h, SourcePath, perms::owner_read); }, "absent"},
        {"instance file read-only: it keeps its bytes",
         [](TTestHost& h) {
             h.WriteFile(InstancePath, "an older instance\r\n");
             Permissions(h, InstancePath, perms::owner_read);
         },
         "Accès au fichier refusé",
         [](TTestHost& h) { Permissions(h, InstancePath, perms::owner_read | perms::owner_write); },
         "an older instance\r\n"},
    };
    for (const TFault& fault : faults) {
        TTestHost host;
        host.WriteFile(SourcePath, Source);
        ASSERT_TRUE(GiveToUnprivilegedUser(host.ProgramFolder()));
        ExpectFailThenRecover(AsUnprivilegedUser([&] { return FailThenRecover(host, fault); }),
                              fault);
    }
}

TEST(InstanceFaults, TooManyOpenFiles) {
    TTestHost host;
    host.WriteFile(SourcePath, Source);
    const TReport report = InChildProcess([&]() -> TReport {
        rlimit original{};
        getrlimit(RLIMIT_NOFILE, &original);
        const int descriptors = OpenDescriptorCount();
        // The lowest free descriptor number is the next one a file gets.
        const int next = open("/dev/null", O_RDONLY);
        close(next);
        auto limitTo = [&](rlim_t soft) {
            rlimit limit = original;
            limit.rlim_cur = soft;
            setrlimit(RLIMIT_NOFILE, &limit);
        };
        // The undefined behaviour sanitizer checks each object type once, through
        // a pipe of its own: a first run and a first failure before the limit
        // make those checks while there are descriptors.
        GenerateInstanceFile(host, 20, 10, 1);
        fs::remove(host.PathOf(InstancePath));
        FailureText([] { throw TIOError(io_code::TooManyOpenFiles); });
        limitTo(static_cast<rlim_t>(next)); // no descriptor left
        const std::string none = FailureText([&] { GenerateInstanceFile(host, 20, 10, 1); });
        const std::string after = InstanceState(host);
        // One is enough: the source is closed before the instance file is created.
        limitTo(static_cast<rlim_t>(next) + 1);
        const std::string one = FailureText([&] { GenerateInstanceFile(host, 20, 10, 1); });
        setrlimit(RLIMIT_NOFILE, &original);
        const std::string text = InstanceState(host);
        return {none, after, "left open: " + std::to_string(OpenDescriptorCount() - descriptors),
                one, std::to_string(std::count(text.begin(), text.end(), '\n')) + " lines"};
    });
    EXPECT_EQ(report,
              (TReport{"Trop de fichiers ouverts", "absent", "left open: 0", "done", "209 lines"}));
}

TEST(InstanceFaults, WriteThatFailsPartWayKeepsWhatReachedTheFile) {
    // A file size limit stops the writing after 1000 bytes, as a disk that
    // fills up during the write does; the error is the system's (EFBIG).
    TTestHost host;
    host.WriteFile(SourcePath, Source);
    GenerateInstanceFile(host, 20, 10, 1);
    const std::string whole = host.ReadFile(InstancePath);
    ASSERT_GT(whole.size(), 1000u);
    const TReport report = InChildProcess([&]() -> TReport {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit limit = original;
        limit.rlim_cur = 1000;
        const int descriptors = OpenDescriptorCount();
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string failure = FailureText([&] { GenerateInstanceFile(host, 20, 10, 1); });
        setrlimit(RLIMIT_FSIZE, &original);
        const bool prefix = InstanceState(host) == whole.substr(0, 1000);
        const std::string left = std::to_string(OpenDescriptorCount() - descriptors);
        const std::string next = FailureText([&] { GenerateInstanceFile(host, 20, 10, 1); });
        return {failure, prefix ? "the first 1000 bytes" : "other bytes", "left open: " + left,
                next, InstanceState(host) == whole ? "whole" : "not whole"};
    });
    EXPECT_EQ(report,
              (TReport{"Erreur E/S 27", "the first 1000 bytes", "left open: 0", "done", "whole"}));
}
