// geninst-cli's whole command line, cli::Run as the tests run it, in a
// scratch program folder: the input's first byte says how the programs
// "go" (started or not, their exit status, gnuplot on PATH or not), the rest
// is the command line, its words separated by NUL bytes. Every path the line
// can give is confined to the scratch folder, and no program is started: the
// program start and the clock are the fakes of fake_programs.h. The exit
// status must agree with what the parser made of the line, every message be
// a whole line, check's JSON be JSON, and no file stay open. A crash leaves
// the working folder in the scratch folder, so libFuzzer's -artifact_prefix
// is best absolute, as fuzz/run-smoke and fuzz/run-long give it.
#include "fake_programs.h"
#include "fuzz_support.h"

#include "cli/cli.h"
#include "cli/parser.h"
#include "platform/programstart.h"
#include "support/confinedwords.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef GENINST_SOURCE_DIR
#error "the build gives the source folder, for the samples"
#endif

using namespace geninst;
using namespace geninst::fuzz;
namespace fs = std::filesystem;

namespace {

std::string SourceFile(const std::string& relative) {
    std::ifstream in(GENINST_SOURCE_DIR "/" + relative, std::ios::binary);
    Require(in.good(), "no " + relative + " in the sources");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program folder that every run starts from, with a solver's routes and
// a tour for the 3 x 2 instance beside it.
struct TScratch {
    testing::TTempFolder Folder{testing::TFolderPlace::Memory};
    const std::string& Root() const { return Folder.Path(); }
    std::vector<std::pair<std::string, std::string>> Files{
        {"Data/Data_From_Fendru.txt", SourceFile("data/Data/Data_From_Fendru.txt")},
        {"Solution/Solution.txt", SourceFile("data/Solution/Solution.txt")},
        {"gnuplot/bin/wgnuplot", "never started\n"},
        {"routes.txt", "Route #1: 1 2 3\nRoute #2: 4 5 6\nCost 0\n"},
        {"tour.txt", "NAME : Fendru-H0-A3-B2-n7.0.tour\nTYPE : TOUR\nDIMENSION : 8\n"
                     "TOUR_SECTION\n1\n2\n3\n4\n8\n5\n6\n7\n-1\nEOF\n"}};

    // Everything a run made is removed, and the program folder laid out anew.
    void LayOut() const {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(Root(), error))
            fs::remove_all(entry.path(), error);
        Require(!error, "the scratch folder not emptied: " + error.message());
        for (const char* folder : {"Data", "Solution", "tmp", "gnuplot/bin", "bin", "home"})
            fs::create_directories(Root() + folder);
        for (const auto& [name, bytes] : Files) {
            std::ofstream out(Root() + name, std::ios::binary);
            out << bytes;
            Require(out.good(), "cannot write " + name);
        }
    }
};

TScratch& Scratch() {
    static TScratch scratch;
    return scratch;
}

TProgramOutcome OutcomeOf(uint8_t byte) {
    static constexpr int Statuses[] = {0, 1, 127, 128 + 11};
    return {.Started = (byte & 1) == 0,
            .ExitStatus = Statuses[(byte >> 1) & 3],
            .GnuplotOnPath = (byte & 8) == 0};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const TScratch& scratch = Scratch();
    // The per-user folder, were one chosen, and the regional settings: the
    // scratch folder's, and the same on every machine.
    setenv("HOME", (scratch.Root() + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch.Root() + "home").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    unsetenv("GENINST_VERBOSE");
    FakePrograms().FakeBinFolder = scratch.Root() + "bin/";
    // The fakes stand in for the system's program start.
    FakePrograms().Outcome = {};
    const TProgramRun probe = RunAndWait(scratch.Root() + "bin/probe", "probe", scratch.Root());
    Require(probe.Started && FakePrograms().Calls.size() == 1, "the program start is not the fake");
    FakePrograms().Calls.clear();
    return 0;
}

// Whether the line gave the argument of that name (the commands keep their
// keys to themselves).
static bool GivenByName(const geninst::cli::TGivenArguments& given, std::string_view name) {
    for (std::size_t i = 0; i < given.Arguments().size(); ++i)
        if (given.Arguments()[i].Name == name) return !given.ValuesAt(i).empty();
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const TScratch& scratch = Scratch();
    const std::string& root = scratch.Root();
    scratch.LayOut();
    TFakePrograms& fake = FakePrograms();
    fake.Outcome = OutcomeOf(data[0]);
    fake.Calls.clear();
    const std::vector<std::string> words = testing::ConfinedWords(
        WordsOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)), root);
    cli::TCommandLine line = cli::ParseCommandLine(words);

    const int freeDescriptor = LowestFreeDescriptor();
    const fs::path before = fs::current_path();
    fs::current_path(root); // where the relative paths of the line lead
    cli::TOutputText out, err;
    int status = -1;
    try {
        status = cli::Run(words, {out, err}, root);
    } catch (const std::exception& failure) {
        Broken(std::string("cli::Run raised ") + failure.what());
    }
    fs::current_path(before);
    const std::string& said = err.Text();

    using TAsked = cli::TCommandLine::TAsked;
    const cli::TNamedCommand* run = line.ToRun();
    const bool check =
        line.Asked == TAsked::Command && run && run->Entry->Name == std::string("check");
    Require(status >= 0 && status <= 3, "exit status " + std::to_string(status));
    Require(status != 3 || check, "exit status 3 from another command than check");
    if (line.Asked == TAsked::Help || line.Asked == TAsked::Version)
        Require(status == 0 && !out.Text().empty() && said.empty(),
                "help or version: exit status " + std::to_string(status) + ", messages " + said);
    if (line.Asked == TAsked::WrongUsage || (line.Asked == TAsked::Command && !run) ||
        (line.Asked == TAsked::Command && !line.Unknown.empty()))
        Require(status == 2, "wrong usage, exit status " + std::to_string(status));
    if (status == 2)
        Require(said.find("Usage: geninst-cli") != std::string::npos,
                "wrong usage without the usage line: " + said);
    Require(said.empty() || said.back() == '\n', "a message that is no whole line: " + said);
    if (check && line.Commands.size() == 1 && line.Unknown.empty() &&
        GivenByName(run->Given, "--json")) {
        Require(IsJson(out.Text()), "check --json wrote no JSON: " + out.Text());
        Require(out.Text().starts_with("{\"valid\":true") == (status == 0),
                "check --json: exit status " + std::to_string(status) + " for " + out.Text());
    }

    for (const TProgramCall& call : fake.Calls)
        Require(call.Program.starts_with(root) && call.WorkingFolder.starts_with(root),
                "a program started outside the scratch folder: " + call.Program + " in " +
                    call.WorkingFolder);
    Require(LowestFreeDescriptor() == freeDescriptor, "a file stayed open");
    Require(!std::getenv("GENINST_VERBOSE"), "GENINST_VERBOSE left set");
    return 0;
}
