// The Windows file layer: the system's own error numbers, its share modes,
// its path limit, and UTF-8 paths reaching it as UTF-16.
#include "base/failures.h"
#include "platform/file.h"
#include "platform/text.h"
#include "textfiles/pendingfile.h"
#include "textfiles/textfile.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace geninst;
using geninst::testing::IOFailureOf;
using geninst::testing::TTestHost;
using platform::WideText;

namespace {

// Another program's hold on a file, with its share mode.
class THeldFile {
public:
    // Two opens of one file must agree both ways: each one's access has to be within the other's
    // share mode. A share of 0 therefore refuses every further open for reading or writing.
    // OPEN_ALWAYS creates a file that is not there, so a missing file alone does not make the hold
    // fail.
    THeldFile(const std::string& path, DWORD access, DWORD share)
        : Handle_(CreateFileW(WideText(path).c_str(), access, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~THeldFile() {
        // A refused open has no handle to close. Skipping the call also leaves the last error as
        // CreateFileW set it, and a test reads it after such a temporary is gone.
        if (Held()) CloseHandle(Handle_);
    }
    bool Held() const { return Handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE Handle_;
};

// While it lives, this program's calls of the kernel32 function `name` go
// to `replacement`: the entry of the program's import table is changed.
class TImportPatch {
public:
    // When the program does not import `name`, Slot_ stays null, nothing is changed and Patched()
    // is false. Callers must check that before they rely on the replacement.
    TImportPatch(const char* name, void* replacement) : Slot_(SlotOf(name)) {
        if (!Slot_) return;
        // The old address is read before Put overwrites the slot; taken afterwards it would be the
        // replacement itself, and a call through Original() would never end.
        Original_ = reinterpret_cast<void*>(*Slot_);
        Put(reinterpret_cast<ULONG_PTR>(replacement));
    }
    ~TImportPatch() {
        if (Slot_) Put(reinterpret_cast<ULONG_PTR>(Original_));
    }
    // A copy would put the original address back when it dies, while the first object still counts
    // on its replacement being in place.
    TImportPatch(const TImportPatch&) = delete;
    TImportPatch& operator=(const TImportPatch&) = delete;

    bool Patched() const { return Slot_ != nullptr; }
    // A replacement has to reach the real function through this address. A call by name from this
    // program goes through the changed slot and so back into the replacement.
    void* Original() const { return Original_; }

private:
    // Finds the slot by walking the headers of the running program in memory: its module handle is
    // also its base address, and the offsets in the headers count from there. Only the program's
    // own table is searched, so calls made from inside a DLL keep their targets.
    static ULONG_PTR* SlotOf(const char* name) {
        auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* library =
                 reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             library->Name != 0; ++library) {
            // The case in which a library's name is stored depends on how the program was linked,
            // so the comparison ignores it.
            if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "kernel32.dll") != 0)
                continue;
            // Two parallel arrays describe the imports of one library: the first keeps the names,
            // the second holds the addresses the loader filled in. Both pointers must advance
            // together, so that the slot found belongs to the name that matched.
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                // An import by ordinal has no name, and its value must not be followed as an
                // offset to one.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                    return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
            }
        }
        return nullptr;
    }
    void Put(ULONG_PTR value) {
        DWORD protection = 0;
        // The page with the import table may be read-only, and writing to it would then end the
        // program. The former protection is kept, to be set again after the write.
        VirtualProtect(Slot_, sizeof *Slot_, PAGE_READWRITE, &protection);
        *Slot_ = value;
        // VirtualProtect fails without a place for the old protection, so the variable is passed
        // again although its new value is not used.
        VirtualProtect(Slot_, sizeof *Slot_, protection, &protection);
    }

    ULONG_PTR* Slot_;
    void* Original_ = nullptr;
};

// The calls that bring a file to the disk and move it, in their order.
std::vector<std::string> DiskCalls;
// The replacements are plain functions with no object of their own, so they find the original
// addresses through these two pointers. A test must set both before anything flushes or moves a
// file through the patched slots.
TImportPatch* FlushPatch = nullptr;
TImportPatch* MovePatch = nullptr;

BOOL WINAPI RecordedFlush(HANDLE file) {
    // The call is noted before it is passed on, so one that the system refuses is in the list too.
    DiskCalls.push_back("flush");
    return reinterpret_cast<decltype(&FlushFileBuffers)>(FlushPatch->Original())(file);
}

BOOL WINAPI RecordedMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const auto name = [](LPCWSTR path) {
        const std::string text = geninst::platform::Utf8Text(path);
        // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole text is
        // kept. "C:\\a\\h1.vrp" gives "h1.vrp".
        return text.substr(text.find_last_of("\\/") + 1);
    };
    DiskCalls.push_back("move " + name(from) + " " + name(to));
    return reinterpret_cast<decltype(&MoveFileExW)>(MovePatch->Original())(from, to, flags);
}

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
    // This hold lasts to the end of the test and shares nothing, so both rows for held.txt meet a
    // sharing violation, error 32.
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
        // Only the row that writes the read-only file has both code 5 and Writing. The folder row
        // also expects 5 but reads, so it is checked in any case.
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
    // Windows does not delete a file that has the read-only attribute, so it is taken off once the
    // cases are done.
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
        // This request shares everything itself, so a refusal can only come from the share mode
        // with which TTextFile opened the file.
        EXPECT_FALSE(THeldFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).Held());
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        file.Close();
        // A share mode of 0 conflicts with any other reading or writing handle, so this open
        // succeeds only if Close() has really let go of the file.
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
                  // `reader` is still alive here and shares reading only, which makes the open for
                  // writing fail with 32, ERROR_SHARING_VIOLATION.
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
    // The literal is split because a hexadecimal escape takes every hexadecimal digit that
    // follows: the \"e\" of \"es.txt\" would otherwise become part of \\xA9.
    file.OpenForWriting(folder + "donn\xC3\xA9"
                                 "es.txt");
    file.WriteLine("x");
    file.Close();
    // The file name is given here as a wide literal, so the check finds the file only if its UTF-8
    // name was converted and not taken byte by byte.
    EXPECT_NE(GetFileAttributesW((wideFolder + L"donn\u00e9es.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);

    // Twenty letters "\u00e9" take two bytes each in UTF-8 and one unit in
    // UTF-16: the path is longer than 259 bytes but not than 259 units.
    std::string name;
    for (int i = 0; i < 20; ++i)
        name += "\xC3\xA9";
    // Pads the path to exactly 259 units. With a folder of 60 units that is 179 letters: 60 + 20 +
    // 179 = 259 units, but at least 279 bytes. The folder must be no longer than 239 units, or the
    // unsigned subtraction wraps.
    name.append(259 - wideFolder.size() - 20, 'a');
    ASSERT_GT((folder + name).size(), 259u);
    EXPECT_EQ(CodeOf([&] {
                  TTextFile longest;
                  longest.OpenForWriting(folder + name);
                  longest.Close();
              }),
              0);
    // One more letter makes 260 units, which leaves no room for the closing null in the 260 of
    // MAX_PATH. The expected code, 3, is the system's \"path not found\".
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
        // Moving a file needs delete access, which this share mode leaves out. Declared after
        // `pending`, the hold is released before `pending` is destroyed, and both are gone when
        // the folder is checked below.
        const THeldFile held(pending.Path(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held.Held());
        failure = IOFailureOf([&] { pending.PutInPlace(target + ".previous"); });
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, ERROR_SHARING_VIOLATION);
    ASSERT_TRUE(host.Exists("Solution/Solution.txt")) << "moved aside and left there";
    EXPECT_EQ(host.ReadFile("Solution/Solution.txt"), "old\r\n");
    // The old file came back by a move, so nothing may remain under the name it had in between.
    EXPECT_FALSE(host.Exists("Solution/Solution.txt.previous"));
}

TEST(WindowsFiles, ANewFileIsOnTheDiskBeforeItIsMovedIntoPlace) {
    TImportPatch flush("FlushFileBuffers", reinterpret_cast<void*>(&RecordedFlush));
    TImportPatch move("MoveFileExW", reinterpret_cast<void*>(&RecordedMove));
    // Checked before any file is handled: with a slot unpatched the lists below would lack calls
    // for a reason that has nothing to do with their order.
    ASSERT_TRUE(flush.Patched() && move.Patched()) << "kernel32 in the program's import table";
    FlushPatch = &flush;
    MovePatch = &move;
    TTestHost host;
    host.WriteFile("Data/h1.vrp", "an older export");
    host.WriteFile("Solution/Solution.txt", "an older solution");
    const struct {
        const char* Case;
        std::string Target;
        std::function<void(TPendingFile&)> PutInPlace;
        std::vector<std::string> Calls; // <n> the new file's name
    } cases[] = {
        {"written here, replacing",
         host.PathOf("Data/h1.vrp"),
         [](TPendingFile& file) {
             file.File().WriteText("NAME : h1\n");
             file.PutInPlace();
         },
         {"flush", "move <n> h1.vrp"}},
        {"written here, the old file kept",
         host.PathOf("Solution/Solution.txt"),
         [&](TPendingFile& file) {
             file.File().WriteLine("0 0");
             file.PutInPlace(host.PathOf("Solution/Solution.txt.previous"));
         },
         {"flush", "move Solution.txt Solution.txt.previous", "move <n> Solution.txt"}},
        {"written by another program",
         host.PathOf("Data/h1.svg"),
         [](TPendingFile& file) {
             // The pending file is given up before the other writer opens it by its path. The
             // flush is still expected afterwards, although the bytes came through a handle that
             // was not the pending file's.
             file.LeaveToAnotherWriter();
             std::FILE* other = _wfopen(WideText(file.Path()).c_str(), L"wb");
             std::fputs("<svg/>", other);
             std::fclose(other);
             file.PutInPlace();
         },
         {"flush", "move <n> h1.svg"}},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty list, so calls from setting up the files or from an
        // earlier case do not count.
        DiskCalls.clear();
        std::string newName;
        {
            TPendingFile file(c.Target);
            // The new file's name is known only once the object exists, and is read before
            // PutInPlace moves the file away from it.
            newName = file.Path().substr(file.Path().find_last_of("\\/") + 1);
            c.PutInPlace(file);
        }
        std::vector<std::string> expected;
        for (std::string call : c.Calls) {
            // Puts the real name where the mark of three characters stands: with \"new.tmp\",
            // \"move <n> h1.svg\" becomes \"move new.tmp h1.svg\". \"flush\" has no mark and stays
            // as it is.
            if (const std::size_t at = call.find("<n>"); at != std::string::npos)
                call.replace(at, 3, newName);
            expected.push_back(call);
        }
        // The lists are compared whole and in order, so a move before the flush, or a call too
        // many, fails the case.
        EXPECT_EQ(DiskCalls, expected) << c.Case;
    }
    EXPECT_EQ(host.ReadFile("Data/h1.vrp"), "NAME : h1\n");
    EXPECT_EQ(host.ReadFile("Solution/Solution.txt.previous"), "an older solution");
    EXPECT_EQ(host.ReadFile("Data/h1.svg"), "<svg/>");
}

TEST(WindowsFiles, AReplacementThatFailsMovesTheOldFileBack) {
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", "the user's solution\r\n");
    host.WriteFile("Solution/Solution.txt.previous", "an older one\r\n");
    host.WriteFile("Solution/new.txt", "the new one\r\n");
    // Another program holds the new file and lets nobody move it: the old
    // file goes aside, then the new one cannot take its place.
    THeldFile held(host.PathOf("Solution/new.txt"), GENERIC_READ,
                   FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(held.Held());
    bool kept = false;
    // The function is called directly here and returns the system's code instead of throwing.
    // Unlike the test through TPendingFile, a file already stands under the name for the kept one.
    EXPECT_EQ(platform::PutFileInPlaceKeeping(host.PathOf("Solution/new.txt"),
                                              host.PathOf("Solution/Solution.txt"),
                                              host.PathOf("Solution/Solution.txt.previous"), kept),
              ERROR_SHARING_VIOLATION);
    EXPECT_EQ(host.ReadFile("Solution/Solution.txt"), "the user's solution\r\n") << "back";
    EXPECT_EQ(host.ReadFile("Solution/new.txt"), "the new one\r\n");
}
