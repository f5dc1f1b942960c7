#include "platform/file.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>

using namespace geninst;

// The folder init prints and lays out keeps the user's bytes: only "." and
// ".." parts go, and a separator at the end, never a root's.
TEST(FilePaths, NormalAndJoinedPathsKeepTheGivenBytes) {
    const struct {
        std::string Path;
        std::string Normal;
    } normal[] = {
        {"/home/u/work", "/home/u/work"},        {"/home/u/work/", "/home/u/work"},
        {"/home/u/./a/../work", "/home/u/work"}, {"/", "/"},
        {"/home/u/Données", "/home/u/Données"},  {"/a//b", "/a/b"},
    };
    for (const auto& c : normal)
        EXPECT_EQ(platform::NormalPath(c.Path), c.Normal) << c.Path;
    const struct {
        std::string Folder, Relative, Joined;
    } joined[] = {
        {"/home/u/work", "Data/x.txt", "/home/u/work/Data/x.txt"},
        {"/home/u/work/", "Data/x.txt", "/home/u/work/Data/x.txt"},
        {"/home/u/work", "", "/home/u/work/"},
        {"/home/u/./work", "gnuplot/bin/wgnuplot", "/home/u/./work/gnuplot/bin/wgnuplot"},
    };
    for (const auto& c : joined)
        EXPECT_EQ(platform::JoinPath(c.Folder, c.Relative), c.Joined) << c.Folder << c.Relative;
}

// A link that leads nowhere is there, so that init keeps it, but leads to
// nothing, so that nothing is copied from it.
TEST(FilePaths, WhatIsThereAndWhereItLeads) {
    geninst::testing::TTestHost host;
    const std::string file = host.PathOf("Data/x.txt");
    const std::string dangling = host.PathOf("Data/gone");
    const std::string folder = host.PathOf("Data/sub");
    std::string failure;
    ASSERT_TRUE(platform::MakeFolder(folder, failure)) << failure;
    EXPECT_TRUE(platform::MakeFolder(folder, failure)) << "a folder already there is no failure";
    {
        platform::TFileHandle handle = platform::NoFile;
        ASSERT_EQ(platform::CreateFileForWriting(file, handle), 0);
        ASSERT_EQ(platform::WriteFile(handle, "abc", 3), 0);
        ASSERT_EQ(platform::CloseFile(handle), 0);
    }
    ASSERT_TRUE(platform::MakeLink(host.PathOf("Data/none"), dangling, failure)) << failure;
    EXPECT_FALSE(platform::MakeLink(file, dangling, failure));
    EXPECT_FALSE(failure.empty());

    const struct {
        std::string Path;
        bool There, Leads, Plain;
    } cases[] = {
        {file, true, true, true},
        {dangling, true, false, false},
        {folder, true, true, false},
        {host.PathOf("Data/none"), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsThere(c.Path), c.There) << c.Path;
        EXPECT_EQ(platform::LeadsSomewhere(c.Path), c.Leads) << c.Path;
        EXPECT_EQ(platform::IsPlainFile(c.Path), c.Plain) << c.Path;
    }
    std::uintmax_t size = 0;
    ASSERT_TRUE(platform::FileSize(file, size));
    EXPECT_EQ(size, 3u);
    EXPECT_FALSE(platform::FileSize(dangling, size));
    platform::TFileTime written;
    EXPECT_TRUE(platform::FileWriteTime(file, written));
    EXPECT_FALSE(platform::FileWriteTime(dangling, written));
}

// The folders on the way to a file are made; the file is not.
TEST(FilePaths, FoldersOnTheWayToAFile) {
    geninst::testing::TTestHost host;
    const std::string file = host.PathOf("tmp/a/b/c.png");
    platform::MakeFoldersOnTheWayTo(file);
    EXPECT_TRUE(platform::IsFolder(host.PathOf("tmp/a/b")));
    EXPECT_FALSE(platform::IsThere(file));
}

namespace {

bool IsOpenDescriptor(int descriptor) {
    return fcntl(descriptor, F_GETFD) != -1;
}

} // namespace

// An owned file is closed once: when it goes, by Close, or when another is
// moved into it; the one moved from closes nothing.
TEST(OwnedFile, ClosesItsFileOnceWhereverItGoes) {
    geninst::testing::TTestHost host;
    const std::string path = host.PathOf("Data/x.txt");
    std::ofstream(path) << "1\n";
    const struct {
        const char* Way;
        void (*Use)(platform::TOwnedFile& file);
    } ways[] = {
        {"left to go", [](platform::TOwnedFile&) {}},
        {"closed",
         [](platform::TOwnedFile& file) {
             EXPECT_EQ(file.Close(), 0);
             EXPECT_EQ(file.Close(), 0);
         }},
        {"moved from",
         [](platform::TOwnedFile& file) {
             platform::TOwnedFile other(std::move(file));
             // A moved-from file is left closed, which this asks.
             EXPECT_FALSE(file.IsOpen()); // NOLINT(bugprone-use-after-move)
             EXPECT_TRUE(IsOpenDescriptor(other.Handle()));
         }},
        {"replaced", [](platform::TOwnedFile& file) { file = platform::TOwnedFile(); }},
    };
    for (const auto& way : ways) {
        int descriptor = platform::NoFile;
        {
            platform::TOwnedFile file;
            ASSERT_EQ(platform::OpenFileForReading(path, file), 0) << way.Way;
            descriptor = file.Handle();
            way.Use(file);
        }
        EXPECT_FALSE(IsOpenDescriptor(descriptor)) << way.Way << ": left open";
    }
    platform::TOwnedFile missing;
    EXPECT_NE(platform::OpenFileForReading(host.PathOf("Data/none.txt"), missing), 0);
    EXPECT_FALSE(missing.IsOpen());
}
