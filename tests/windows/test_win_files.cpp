// The Windows file layer: the system's own error numbers, its share modes,
// its path limit, and UTF-8 paths reaching it as UTF-16.
#include "base/failures.h"
#include "platform/text.h"
#include "textfiles/pendingfile.h"
#include "textfiles/textfile.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>

using namespace geninst;
using geninst::testing::IOFailureOf;
using geninst::testing::TTestHost;
using platform::WideText;

namespace {

// Another program's hold on a file, with its share mode.
class THeldFile {
public:
    THeldFile(const std::string& path, DWORD access, DWORD share)
        : Handle_(CreateFileW(WideText(path).c_str(), access, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~THeldFile() {
        if (Held()) CloseHandle(Handle_);
    }
    bool Held() const { return Handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE Handle_;
};

// The code of the failure of `action`, 0 when it succeeds.
int32_t CodeOf(const std::function<void()>& action) {
    const auto failure = IOFailureOf(action);
    return failure ? failure->Code : 0;
}

} // namespace

TEST(WindowsFiles, FailuresCarryTheSystemsNumbers) {
    TTestHost host;
    host.WriteFile("Data/held.txt", "1\r\n");
    host.WriteFile("Data/readonly.txt", "1\r\n");
    const std::wstring readOnly = WideText(host.PathOf("Data/readonly.txt"));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    THeldFile held(host.PathOf("Data/held.txt"), GENERIC_READ, 0);
    ASSERT_TRUE(held.Held());

    const struct {
        const char* Case;
        bool Writing;
        std::string Path;
        int32_t Code;
        const char* Message;
    } cases[] = {
        {"missing file", false, host.PathOf("Data/missing.txt"), 2, "Fichier introuvable"},
        {"missing folder, reading", false, host.PathOf("nowhere/x.txt"), 3,
         "Nom de fichier incorrect"},
        {"missing folder, writing", true, host.PathOf("nowhere/x.txt"), 3,
         "Nom de fichier incorrect"},
        {"held without sharing, reading", false, host.PathOf("Data/held.txt"), 32, "Erreur E/S 32"},
        {"held without sharing, writing", true, host.PathOf("Data/held.txt"), 32, "Erreur E/S 32"},
        {"read-only file", true, host.PathOf("Data/readonly.txt"), 5, "Accès au fichier refusé"},
        {"a folder", false, host.PathOf("Data"), 5, "Accès au fichier refusé"},
    };
    // Wine run as root writes read-only files, as root writes any file.
    const bool readOnlyHolds =
        !THeldFile(host.PathOf("Data/readonly.txt"), GENERIC_WRITE, FILE_SHARE_READ).Held();
    for (const auto& c : cases) {
        if (c.Code == 5 && c.Writing && !readOnlyHolds) continue;
        const auto failure = IOFailureOf([&] {
            TTextFile file;
            if (c.Writing)
                file.OpenForWriting(c.Path);
            else
                file.OpenForReading(c.Path);
        });
        ASSERT_TRUE(failure) << c.Case;
        EXPECT_EQ(failure->Code, c.Code) << c.Case;
        EXPECT_EQ(failure->Message, c.Message) << c.Case;
    }
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, OthersMayReadAFileWhileItIsHeldButNeverWriteIt) {
    TTestHost host;
    host.WriteFile("Data/source.txt", "12 34\r\n");
    const std::string source = host.PathOf("Data/source.txt");
    const std::string written = host.PathOf("Data/written.txt");
    for (const std::string& path : {source, written}) {
        TTextFile file;
        if (path == source)
            file.OpenForReading(path);
        else
            file.OpenForWriting(path);
        // A reader that lets others write may join; a writer may not.
        EXPECT_TRUE(THeldFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).Held());
        EXPECT_FALSE(THeldFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).Held());
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        file.Close();
        EXPECT_TRUE(THeldFile(path, GENERIC_WRITE, 0).Held()) << "closed, nothing holds it";
    }
    // A file that another program reads, letting others read, is read here too.
    THeldFile reader(source, GENERIC_READ, FILE_SHARE_READ);
    TTextFile file;
    file.OpenForReading(source);
    EXPECT_EQ(file.ReadInteger(), 12);
    EXPECT_EQ(file.ReadInteger(), 34);
    file.Close();
    // Nor is it written while the other program reads it.
    EXPECT_EQ(CodeOf([&] {
                  TTextFile other;
                  other.OpenForWriting(source);
              }),
              32);
}

TEST(WindowsFiles, PathsReachTheSystemAsUtf16WithinItsLimitOf259Units) {
    TTestHost host;
    const std::string folder = host.PathOf("Data/");
    const std::wstring wideFolder = WideText(folder);
    TTextFile file;
    file.OpenForWriting(folder + "donn\xC3\xA9"
                                 "es.txt");
    file.WriteLine("x");
    file.Close();
    EXPECT_NE(GetFileAttributesW((wideFolder + L"donn\u00e9es.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);

    // Twenty letters "\u00e9" take two bytes each in UTF-8 and one unit in
    // UTF-16: the path is longer than 259 bytes but not than 259 units.
    std::string name;
    for (int i = 0; i < 20; ++i)
        name += "\xC3\xA9";
    name.append(259 - wideFolder.size() - 20, 'a');
    ASSERT_GT((folder + name).size(), 259u);
    EXPECT_EQ(CodeOf([&] {
                  TTextFile longest;
                  longest.OpenForWriting(folder + name);
                  longest.Close();
              }),
              0);
    EXPECT_EQ(CodeOf([&] {
                  TTextFile tooLong;
                  tooLong.OpenForWriting(folder + name + "a");
              }),
              3);
}

// Once the file it replaces is moved aside, a replacement that fails puts
// that file back. Another program holds the new file, letting others read
// and write it but not move it: it cannot be put in place.
TEST(WindowsFiles, AFailedReplacementPutsTheReplacedFileBack) {
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", "old\r\n");
    const std::string target = host.PathOf("Solution/Solution.txt");
    std::optional<TIOError> failure;
    {
        TPendingFile pending(target);
        pending.File().WriteLine("0 0");
        const THeldFile held(pending.File().Path(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held.Held());
        failure = IOFailureOf([&] { pending.PutInPlace(target + ".previous"); });
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, ERROR_SHARING_VIOLATION);
    ASSERT_TRUE(host.Exists("Solution/Solution.txt")) << "moved aside and left there";
    EXPECT_EQ(host.ReadFile("Solution/Solution.txt"), "old\r\n");
    EXPECT_FALSE(host.Exists("Solution/Solution.txt.previous"));
}
