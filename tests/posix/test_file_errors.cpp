/*
 * Pins down two behaviours of file handling on POSIX: which message code an errno becomes, given
 * the path and whether the file was being created, and which permission bits a newly written text
 * file gets.
 */
#include "platform/file.h"
#include "textfiles/textfile.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace geninst;

TEST(MapSystemError, SystemErrorsBecomeTheCodesOfTheMessages) {
    geninst::testing::TTestHost host;
    const std::string inFolder = host.PathOf("Data/x.txt");    // the folder exists
    const std::string noFolder = host.PathOf("nowhere/x.txt"); // it does not
    const struct {
        int Error;
        std::string Path;
        // Matters for ENOENT: with the folder present, opening gives 2 but creating gives 3, as a
        // file yet to be made cannot be what is missing.
        bool Creating;
        int32_t Code;
    } cases[] = {
        {ENOENT, inFolder, false, 2},
        {ENOENT, noFolder, false, 3},
        {ENOENT, inFolder, true, 3},
        {ENOTDIR, inFolder, false, 3},
        {ENAMETOOLONG, inFolder, true, 3},
        {EMFILE, inFolder, false, 4},
        {ENFILE, inFolder, true, 4},
        {EACCES, inFolder, true, 5},
        {EPERM, inFolder, true, 5},
        {EROFS, inFolder, true, 5},
        {EISDIR, inFolder, true, 5},
        {ENOSPC, {}, true, 28},
        {EFBIG, {}, true, 27},
        {EIO, {}, false, 1117}, // errno 5 is no refused access
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MapSystemError(c.Error, c.Path, c.Creating), c.Code)
            << c.Error << " " << c.Path;
}

TEST(TextFileOpening, CreatedFilesAreReadableAndWritableForAllLessTheUmask) {
    geninst::testing::TTestHost host;
    // The mask belongs to the whole process and can only be read by setting it.
    const mode_t original = umask(0);
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        umask(mask);
        // A new name for each mask, since the mask acts only when a file is created: an existing
        // one would keep its bits.
        const std::string path = host.PathOf("created-" + std::to_string(mask));
        TTextFile file;
        file.OpenForWriting(path);
        file.Close();
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // Mask 022 leaves 0644 and 077 leaves 0600; & 0777 drops the file type bits.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
    umask(original);
}
