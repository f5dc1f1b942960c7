// The plot commands' lock of a program folder and the copies of their
// pictures.
#include "plot/plotfiles.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace geninst;
using geninst::testing::IOFailureOf;
using geninst::testing::TTestHost;
using geninst::testing::Utf8Path;
using geninst::testing::WaitUntil;
namespace fs = std::filesystem;

TEST(PlotLock, ASecondHolderWaitsAndSaysSoOnceItsPatienceIsSpent) {
    TTestHost host;
    const std::string folder = host.ProgramFolder();
    std::atomic<int> saidWaiting = 0;
    std::atomic<bool> secondHolds = false;
    auto first = std::make_unique<TPlotLock>(folder, [] { FAIL() << "nobody held it"; });
    std::thread second([&] {
        const TPlotLock lock(
            folder, [&] { ++saidWaiting; }, std::chrono::milliseconds(0));
        secondHolds = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return saidWaiting == 1; }));
    EXPECT_FALSE(secondHolds) << "the first still holds the lock";
    first.reset();
    second.join();
    EXPECT_TRUE(secondHolds);
    EXPECT_EQ(saidWaiting, 1) << "said once";
    EXPECT_TRUE(host.Exists("tmp/plot.lock")) << "the lock file stays";
    // Released again: a third takes it at once.
    const TPlotLock third(folder, [] { FAIL() << "the lock was not released"; });
}

TEST(PlotLock, WithoutATmpFolderNothingIsLockedAndNothingWaits) {
    TTestHost host;
    fs::remove_all(Utf8Path(host.PathOf("tmp")));
    const TPlotLock first(host.ProgramFolder(), [] { FAIL(); });
    const TPlotLock second(host.ProgramFolder(), [] { FAIL(); });
    EXPECT_FALSE(host.Exists("tmp"));
}

TEST(CopyPicture, CopiesIntoFoldersMadeAsNeededAndFailsWithoutAHalfCopy) {
    TTestHost host;
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    host.WriteFile("tmp/courbe.png", bytes);
    CopyPicture(host.PathOf("tmp/courbe.png"), host.PathOf("out/figures/h1.png"));
    EXPECT_EQ(host.ReadFile("out/figures/h1.png"), bytes);
    host.WriteFile("tmp/courbe.png", "newer");
    CopyPicture(host.PathOf("tmp/courbe.png"), host.PathOf("out/figures/h1.png"));
    EXPECT_EQ(host.ReadFile("out/figures/h1.png"), "newer") << "replaced";

    const auto missing = IOFailureOf(
        [&] { CopyPicture(host.PathOf("tmp/none.png"), host.PathOf("out/figures/h2.png")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Code, io_code::FileNotFound);
    EXPECT_EQ(missing->Place.Path, host.PathOf("tmp/none.png"));
    // A file where a folder of the copy's path belongs.
    host.WriteFile("out/file", "");
    const auto blocked = IOFailureOf(
        [&] { CopyPicture(host.PathOf("tmp/courbe.png"), host.PathOf("out/file/h1.png")); });
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->Place.Path, host.PathOf("out/file/h1.png"));
    EXPECT_FALSE(host.Exists("out/figures/h2.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Utf8Path(host.PathOf("out/figures"))), {}), 1)
        << "no part of a copy is left";
}
