/*
 * Exercises a text file class on real files, for reading, writing, opening and failing. The
 * reading tests put chosen bytes into a file through Reader and then call operations in turn on
 * the one open file, so each expectation depends on where the previous call stopped. The writing
 * tests go the other way: they write through the class and compare the resulting bytes with what
 * the host reads back. Failures are caught by helpers and compared by code, place and message.
 * Several inputs are sized around 65536 bytes or far beyond, so that tokens and line ends fall
 * across buffer fills.
 */
#include "base/failures.h"
#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace geninst;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;

namespace {

// A file holding `bytes`, open for reading.
class Reader {
public:
    // The bytes must be on disk before the open, so the order of these two steps matters. A Reader
    // starts at position 0 with nothing read yet.
    explicit Reader(const std::string& bytes) {
        Host.WriteFile("input.txt", bytes);
        File.OpenForReading(Host.PathOf("input.txt"));
    }
    // Declared before File and so destroyed after it: members go in reverse order, and the file
    // object closes while its host still exists.
    TTestHost Host;
    TTextFile File;
};

// Runs the action and gives the code of the I/O failure it raised, or 0 when there was none. A
// test that expects a nonzero code therefore also fails when the action succeeds.
int32_t IOErrorCode(const std::function<void()>& action) {
    const auto failure = geninst::testing::IOFailureOf(action);
    return failure ? failure->Code : 0;
}

} // namespace

// At the end of the data, reads give neutral values instead of failing: 0 for a number, an empty
// string for a line. SkipLine has nothing to pass and leaves the file at its end.
TEST(TextFileReading, EmptyFileNeverFails) {
    Reader r("");
    EXPECT_TRUE(r.File.AtEndOfFile());
    EXPECT_TRUE(r.File.AtEndOfLine());
    EXPECT_EQ(r.File.ReadInteger(), 0);
    EXPECT_EQ(r.File.ReadReal(), 0.0);
    EXPECT_EQ(r.File.ReadLine(), "");
    r.File.SkipLine();
    EXPECT_TRUE(r.File.AtEndOfFile());
    r.File.Close();
}

// ReadInteger leaves the byte that ended the token unread, and the two end tests look at that
// byte. After the 7 a blank, a tab or a lone line feed is no end of line, while a carriage return
// is one even without a line feed behind it. In "7\r" that carriage return is still data, so the
// file is not at its end. A Ctrl-Z counts as both ends.
TEST(TextFileReading, EndOfLineOnlyDirectlyBeforeCarriageReturnOrEnd) {
    const struct {
        const char* Bytes;
        bool EndOfLine;
        bool EndOfFile;
    } cases[] = {
        {"7 \r\n", false, false}, {"7\r\n", true, false},    {"7", true, true},
        {"7\n", false, false},    {"7\t\r\n", false, false}, {"7\x1A", true, true},
        {"7\r", true, false},
    };
    for (const auto& c : cases) {
        Reader r(c.Bytes);
        EXPECT_EQ(r.File.ReadInteger(), 7);
        EXPECT_EQ(r.File.AtEndOfLine(), c.EndOfLine) << ::testing::PrintToString(c.Bytes);
        EXPECT_EQ(r.File.AtEndOfFile(), c.EndOfFile) << ::testing::PrintToString(c.Bytes);
    }
}

// A number read passes a line feed as it passes a blank, so 3 is found on the second line without
// a SkipLine. ReadLine does stop at the line feed but leaves it unread, which is why SkipLine is
// needed before the next line can be read.
TEST(TextFileReading, NumbersCrossLineEndsOfLineFeedAlone) {
    Reader r("1 2\n3 4\n");
    EXPECT_EQ(r.File.ReadInteger(), 1);
    EXPECT_EQ(r.File.ReadInteger(), 2);
    EXPECT_FALSE(r.File.AtEndOfLine());
    EXPECT_EQ(r.File.ReadInteger(), 3);

    Reader lines("1 2\n3 4\n");
    EXPECT_EQ(lines.File.ReadLine(), "1 2");
    lines.File.SkipLine();
    EXPECT_EQ(lines.File.ReadLine(), "3 4");
}

TEST(TextFileReading, RealAtTheEndAfterEmptyLineIsZero) {
    Reader r("5\r\n\r\n");
    EXPECT_EQ(r.File.ReadInteger(), 5);
    // This passes the first CR LF. The second one is still unread, so the file is not at its end
    // yet, although no number is left: ReadReal then skips that line end, meets the end of the
    // data and gives 0.
    r.File.SkipLine();
    EXPECT_FALSE(r.File.AtEndOfFile());
    EXPECT_EQ(r.File.ReadReal(), 0.0);
    EXPECT_TRUE(r.File.AtEndOfFile());
}

TEST(TextFileReading, CtrlZEndsTheDataForEveryOperation) {
    // The literal is split because a hexadecimal escape takes as many digits as follow it: written
    // in one piece, the 3 and the 4 would belong to the escape.
    Reader r("12 ab\x1A"
             "34\r\n56");
    EXPECT_EQ(r.File.ReadInteger(), 12);
    EXPECT_EQ(r.File.ReadLine(), " ab");
    EXPECT_TRUE(r.File.AtEndOfFile());
    EXPECT_TRUE(r.File.AtEndOfLine());
    EXPECT_EQ(r.File.ReadInteger(), 0);
    EXPECT_EQ(r.File.ReadReal(), 0.0);
    r.File.SkipLine();
    EXPECT_EQ(r.File.ReadLine(), "");
    EXPECT_TRUE(r.File.AtEndOfFile());

    Reader skip("ab\x1A\ncd");
    skip.File.SkipLine(); // stops before the Ctrl-Z, never passes it
    EXPECT_TRUE(skip.File.AtEndOfFile());
    EXPECT_EQ(skip.File.ReadLine(), "");

    // The Ctrl-Z ends the token and stays in place, so the second read gives the 0 of the end of
    // data and not the 2 behind it.
    Reader token("1\x1A"
                 "2");
    EXPECT_EQ(token.File.ReadInteger(), 1);
    EXPECT_EQ(token.File.ReadInteger(), 0);
}

TEST(TextFileReading, TokensAreCutAtTheirMaximumLength) {
    // An integer token holds at most 32 characters. Of these 33, the 31 zeros and the "1" make the
    // first token, and the "2" left over is read as a number of its own.
    Reader integers(std::string(31, '0') + "12");
    EXPECT_EQ(integers.File.ReadInteger(), 1);
    EXPECT_EQ(integers.File.ReadInteger(), 2);

    // 64 bytes of a real, then the rest of the written number.
    Reader reals("0." + std::string(61, '0') + "125");
    EXPECT_EQ(reals.File.ReadReal(), 1e-62); // "0.", 61 zeros and the "1"
    EXPECT_EQ(reals.File.ReadReal(), 25.0);
}

TEST(TextFileReading, TokenEndsAtAnyControlCharacter) {
    // The control character 1 separates 34 from 56 just as the tab separates 12 from 34. The read
    // of 1.5 first passes the CR LF after 56, then stops at the next carriage return.
    Reader r("12\t34\x01"
             "56\r\n1.5\r\n");
    EXPECT_EQ(r.File.ReadInteger(), 12);
    EXPECT_EQ(r.File.ReadInteger(), 34);
    EXPECT_EQ(r.File.ReadInteger(), 56);
    EXPECT_EQ(r.File.ReadReal(), 1.5);
    EXPECT_TRUE(r.File.AtEndOfLine()); // the real did not take the CR
}

// The whole token up to a blank or control character must be a number: "12.5" is refused as an
// integer and not read as 12 with ".5" left over. Each case opens a fresh file, so a failed read
// can't influence the next one.
TEST(TextFileReading, BadTokensFailWithTheirCodes) {
    for (const char* bytes : {"12,5", "12.5", "1e3", "12abc"}) {
        Reader r(bytes);
        EXPECT_EQ(IOErrorCode([&] { r.File.ReadInteger(); }), io_code::InvalidNumber) << bytes;
    }
    for (const char* bytes : {"1,5", "1e", "1e+", "1.5.2", "$10"}) {
        Reader r(bytes);
        EXPECT_EQ(IOErrorCode([&] { r.File.ReadReal(); }), io_code::InvalidNumber) << bytes;
    }
    // Well formed, but beyond the range of a double, whose largest value is about 1.8e308. This
    // raises an error type of its own and not InvalidNumber.
    Reader r("1E400");
    EXPECT_THROW(r.File.ReadReal(), TOverflowError);
}

// ReadRealText reads as ReadReal does and writes what RealText writes,
// whether the token is written from its digits or converted: across buffer
// fills, at the token's length limit, at a Ctrl-Z and on failures.
TEST(TextFileReading, RealTextIsTheTextOfTheRealRead) {
    std::string bytes = "30.437062 -106.738775\r\n+007.50\t1e3 0.00001 1.5E-5\r\n";
    bytes += "0." + std::string(61, '0') + "125 " + std::string(70, '9') + "\n";
    for (int i = 0; i < 9000; ++i) // across many fills of the buffer
        bytes += std::to_string(i) + "." + std::to_string(i % 97) + (i % 3 ? " " : "\r\n");
    bytes += "-0.000\x1A"
             "5";
    // Two files with the same bytes are walked in step, one by ReadReal and one by ReadRealText.
    // Comparing the positions after each number shows that both consumed the same bytes, so a
    // difference is reported at the number where it starts.
    Reader expected(bytes), actual(bytes);
    // The comma belongs to the text that is written. Reading doesn't follow it: "1,5" fails below
    // although the same settings are passed.
    const TRegionalSettings comma{',', '/', "m/d/yy"};
    int numbers = 0;
    while (!expected.File.AtEndOfFile()) {
        const std::string want = RealText(expected.File.ReadReal(), comma);
        char text[PlainRealTextRoom];
        // ReadRealText fills the array and returns the length, which the string constructor takes
        // as its count. The array is filled before the constructor copies from it, and no
        // terminating zero is relied on.
        const std::string got(text, actual.File.ReadRealText(text, comma));
        ASSERT_EQ(got, want) << "number " << numbers;
        ASSERT_EQ(actual.File.ReadPosition(), expected.File.ReadPosition()) << "number " << numbers;
        ++numbers;
    }
    EXPECT_TRUE(actual.File.AtEndOfFile());
    // Six numbers come from the first literal. The two long tokens are cut at 64 bytes and give
    // two each, so 4 more. The loop adds 9000, and the -0.000 before the Ctrl-Z is the last: 6 + 4
    // + 9000 + 1. The 5 after the Ctrl-Z is not reached.
    EXPECT_EQ(numbers, 9011);

    for (const char* bad : {"1,5", "1.5.2", "-"}) {
        Reader r(bad);
        char text[PlainRealTextRoom];
        EXPECT_EQ(IOErrorCode([&] { r.File.ReadRealText(text, comma); }), io_code::InvalidNumber)
            << bad;
    }
    Reader overflow("1E400");
    char text[PlainRealTextRoom];
    EXPECT_THROW(overflow.File.ReadRealText(text, comma), TOverflowError);
}

TEST(TextFileReading, LinesEndAtLineFeedOrCarriageReturnLineFeed) {
    Reader r("ab\rcd\r\nef");
    EXPECT_EQ(r.File.ReadLine(), "abcd"); // a lone CR is dropped
    EXPECT_TRUE(r.File.AtEndOfLine());    // the CR LF stays
    r.File.SkipLine();
    EXPECT_EQ(r.File.ReadLine(), "ef");

    // Without a line feed there is no line end to stop behind, so SkipLine runs to the end of the
    // data.
    Reader crOnly("ab\rcd\ref");
    crOnly.File.SkipLine();
    EXPECT_TRUE(crOnly.File.AtEndOfFile());

    // ReadLine drops this last carriage return and reaches the end of the file. After a number the
    // same byte would stay unread, as the "7\r" case above shows.
    Reader crAtEnd("ab\r");
    EXPECT_EQ(crAtEnd.File.ReadLine(), "ab");
    EXPECT_TRUE(crAtEnd.File.AtEndOfFile());
}

TEST(TextFileReading, LongLinesAndBufferBoundaries) {
    for (std::size_t length : {300u, 3000u, 65535u, 65536u, 200000u}) {
        const std::string line(length, 'x');
        Reader r(line + "\r\n" + line + "\r\n7");
        EXPECT_EQ(r.File.ReadLine(), line);
        // The first SkipLine passes the CR LF that ReadLine left behind, the second passes the
        // whole second line together with its line end.
        r.File.SkipLine();
        r.File.SkipLine();
        EXPECT_EQ(r.File.ReadInteger(), 7) << length;
    }
    // A CR LF split across two buffer fills is still one line end.
    for (std::size_t length : {65534u, 65535u, 65536u}) {
        // With 65535 letters, the carriage return is the last byte of the first 65536 and the line
        // feed is the first byte after them. The lengths on either side put both bytes before or
        // both after that boundary.
        Reader r(std::string(length, 'y') + "\r\nz");
        EXPECT_EQ(r.File.ReadLine().size(), length);
        EXPECT_TRUE(r.File.AtEndOfLine());
        r.File.SkipLine();
        EXPECT_EQ(r.File.ReadLine(), "z");
    }
    // Many numbers, some of them straddling a buffer boundary.
    std::string numbers;
    for (int i = 0; i < 30000; ++i)
        numbers += std::to_string(i) + (i % 7 ? " " : "\r\n");
    Reader r(numbers);
    for (int i = 0; i < 30000; ++i)
        ASSERT_EQ(r.File.ReadInteger(), i);
    // The last number is followed by a blank, since 29999 is no multiple of 7. This read passes
    // the blank and finds the end of the data.
    EXPECT_EQ(r.File.ReadInteger(), 0);

    // Reals too, plain ones and others, the same way.
    std::string reals;
    // Multiples of 3 are written with an exponent, so 3 becomes "3e-2" and must read as 3 / 100.0.
    // The others get a plain fraction, such as "4.25". The comparison is exact, so the conversion
    // has to give the nearest double.
    for (int i = 0; i < 30000; ++i)
        reals += std::to_string(i) + (i % 3 ? ".25" : "e-2") + (i % 7 ? " " : "\r\n");
    Reader realReader(reals);
    for (int i = 0; i < 30000; ++i)
        ASSERT_EQ(realReader.File.ReadReal(), i % 3 ? i + 0.25 : i / 100.0) << i;
    EXPECT_EQ(realReader.File.ReadReal(), 0.0);
}

TEST(TextFileWriting, WritesBytesAsGivenWithCarriageReturnLineFeed) {
    TTestHost host;
    TTextFile file;
    file.OpenForWriting(host.PathOf("out.txt"));
    file.WriteLine("");
    // The byte E9 is no complete UTF-8 character by itself; it must arrive unchanged. WriteText
    // adds no line end, so " b" continues the same line and "end" closes the file without one.
    file.WriteText("a\xE9");
    file.WriteLine(" b");
    file.WriteText("end");
    file.Close();
    EXPECT_EQ(host.ReadFile("out.txt"), "\r\na\xE9 b\r\nend");
}

TEST(TextFileWriting, LargeWritesKeepTheirOrder) {
    TTestHost host;
    TTextFile file;
    file.OpenForWriting(host.PathOf("big.txt"));
    std::string expected;
    // The pieces are 0 to 288 bytes long, empty ones included. The 200000 bytes that follow in a
    // single call must still land behind all the small pieces written before them.
    for (int i = 0; i < 5000; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 97) * 3,
                                static_cast<char>('a' + i % 26));
        file.WriteText(piece);
        expected += piece;
    }
    const std::string huge(200000, 'Z');
    file.WriteLine(huge);
    expected += huge + "\r\n";
    file.Close();
    EXPECT_EQ(host.ReadFile("big.txt"), expected);
}

TEST(TextFileWriting, OpenForWritingEmptiesAnExistingFileAtOnce) {
    TTestHost host;
    host.WriteFile("old.txt", std::string(100000, 'o'));
    TTextFile file;
    file.OpenForWriting(host.PathOf("old.txt"));
    // Read while the file is still open and before anything is written: the old content goes at
    // the open, not at the first write or at Close.
    EXPECT_EQ(host.ReadFile("old.txt"), "");
    file.Close();
}

TEST(TextFileWriting, AFileBesideHasANameOfItsOwnAndNeverOneThatIsThere) {
    TTestHost host;
    host.WriteFile("x.txt", "old");
    const std::string path = host.PathOf("x.txt");
    TTextFile first, second;
    const std::string firstName = first.OpenNewBeside(path);
    const std::string secondName = second.OpenNewBeside(path);
    EXPECT_NE(firstName, secondName);
    for (const std::string& name : {firstName, secondName}) {
        // The new name is the given path with a suffix of 13 characters: a point, eight characters
        // and ".new", as in ".0000002a.new".
        const std::string suffix = name.substr(path.size());
        EXPECT_EQ(suffix.size(), 13u) << suffix;
        EXPECT_TRUE(suffix.starts_with(".") && suffix.ends_with(".new")) << suffix;
        EXPECT_TRUE(TTextFile::IsNameBeside("x.txt" + suffix, "x.txt")) << suffix;
    }
    EXPECT_EQ(first.Path(), path) << "its failures name the file it is to replace";
    first.WriteText("first");
    // Makes the bytes visible to another reader while the file is still open, which the next line
    // relies on.
    first.FlushToDisk();
    EXPECT_EQ(geninst::testing::ReadWholeFile(firstName), "first");
    first.Close();
    second.Close();
    EXPECT_EQ(host.ReadFile("x.txt"), "old");

    // What is there is never opened: a file, or a link, followed nowhere.
    host.WriteFile("taken", "mine");
    platform::TFileHandle handle = platform::NoFile;
    EXPECT_EQ(platform::CreateNewFileForWriting(host.PathOf("taken"), handle), platform::NameTaken);
    EXPECT_EQ(host.ReadFile("taken"), "mine");
#ifndef _WIN32 // where links need no privilege
    // The link points to a target that doesn't exist. Following it would create the target, so its
    // absence afterwards shows that the link itself counted as the taken name.
    std::filesystem::create_symlink(host.PathOf("target"), host.PathOf("link"));
    EXPECT_EQ(platform::CreateNewFileForWriting(host.PathOf("link"), handle), platform::NameTaken);
    EXPECT_FALSE(host.Exists("target"));
#endif
}

#ifndef _WIN32 // where links need no privilege
TEST(TextFileWriting, ANewFileBesideGoesPastANameThatSomeoneTookBeforeIt) {
    TTestHost host;
    host.WriteFile("notes.txt", "my notes\r\n");
    host.WriteFile("Solution.txt.0000002b.new", "someone's");
    const std::string path = host.PathOf("Solution.txt");
    // The first name drawn is a link to the notes, the second a file, the third free.
    std::filesystem::create_symlink(host.PathOf("notes.txt"), path + ".0000002a.new");
    // The generator hands out 2a, 2b and 2c in turn, written as eight hexadecimal digits in the
    // name. The first two are taken, so OpenNewBeside has to draw three times. Writing through the
    // link would have replaced the notes, which are compared at the end.
    uint32_t next = 0x2a;
    TTextFile file;
    const std::string name = file.OpenNewBeside(path, [&] { return next++; });
    EXPECT_EQ(name, path + ".0000002c.new");
    file.WriteText("ours");
    file.Close();
    EXPECT_EQ(geninst::testing::ReadWholeFile(name), "ours");
    EXPECT_EQ(host.ReadFile("notes.txt"), "my notes\r\n");
    EXPECT_EQ(host.ReadFile("Solution.txt.0000002b.new"), "someone's");
}
#endif

TEST(TextFileOpening, FailuresCarryTheirCodes) {
    TTestHost host;
    std::filesystem::create_directory(host.PathOf("folder"));
    TTextFile file;
    const struct {
        const char* What;
        std::function<void()> Action;
        int32_t Code;
    } cases[] = {
        {"missing file", [&] { file.OpenForReading(host.PathOf("missing.txt")); }, 2},
        {"missing folder", [&] { file.OpenForReading(host.PathOf("nowhere/x.txt")); }, 3},
        {"missing folder, writing", [&] { file.OpenForWriting(host.PathOf("nowhere/x.txt")); }, 3},
        {"missing folder, beside", [&] { file.OpenNewBeside(host.PathOf("nowhere/x.txt")); }, 3},
        {"folder to read", [&] { file.OpenForReading(host.PathOf("folder")); }, 5},
        {"folder to write", [&] { file.OpenForWriting(host.PathOf("folder")); }, 5},
        {"too long", [&] { file.OpenForWriting(host.PathOf(std::string(300, 'n'))); }, 3},
    };
    // One file object serves all the cases, so each failed open has to leave it closed for the
    // next one to start from the same state. A path that is too long gives the same code 3 as a
    // missing folder.
    for (const auto& c : cases) {
        EXPECT_EQ(IOErrorCode(c.Action), c.Code) << c.What;
        EXPECT_EQ(file.State(), TTextFile::TState::Closed) << c.What;
    }
    try {
        file.OpenForReading(host.PathOf("missing.txt"));
    } catch (const TIOError& error) {
        EXPECT_EQ(error.Message, "Fichier introuvable");
    }
}

TEST(TextFileWriting, FullDiskIsReportedWithTheSystemNumber) {
    if (!geninst::testing::FullDevice) GTEST_SKIP() << "no full device on this system";
    TTextFile file;
    file.OpenForWriting(geninst::testing::FullDevice);
    // Outside the try block, because this short line must not fail yet: the failure is expected
    // from Close, when the bytes go to the device.
    file.WriteLine("x");
    try {
        file.Close();
        ADD_FAILURE() << "no failure";
    } catch (const TIOError& error) {
        // 28 is ENOSPC, the system's number for a full device, and the message repeats it. The
        // object counts as closed afterwards even though Close failed.
        EXPECT_EQ(error.Code, 28);
        EXPECT_EQ(error.Message, "Erreur E/S 28");
    }
    EXPECT_EQ(file.State(), TTextFile::TState::Closed);
}

TEST(TextFileState, OperationsOutsideTheirStateFail) {
    TTestHost host;
    host.WriteFile("in.txt", "1");
    TTextFile file;
    EXPECT_EQ(IOErrorCode([&] { file.ReadInteger(); }), io_code::FileNotOpen);
    EXPECT_EQ(IOErrorCode([&] { file.WriteText("x"); }), io_code::FileNotOpen);
    EXPECT_EQ(IOErrorCode([&] { file.Close(); }), io_code::FileNotOpen);
    file.OpenForReading(host.PathOf("in.txt"));
    EXPECT_EQ(IOErrorCode([&] { file.WriteLine("x"); }), io_code::NotOpenForOutput);
    // A refused operation leaves the file open in its mode, so this Close has to succeed.
    file.Close();
    file.OpenForWriting(host.PathOf("out.txt"));
    EXPECT_EQ(IOErrorCode([&] { file.ReadLine(); }), io_code::NotOpenForInput);
    file.Close();
}

TEST(TextFileState, DestructionClosesAndKeepsWhatWasWritten) {
    TTestHost host;
    // Taken after the host exists, so that the two counts below differ from it just by the files
    // the test opens itself.
    const int before = geninst::testing::OpenDescriptorCount();
    {
        // Neither object is closed by hand. Leaving the block must release both descriptors and
        // also write out the line that may still be buffered.
        TTextFile file;
        file.OpenForWriting(host.PathOf("partial.txt"));
        file.WriteLine("kept");
        TTextFile reader;
        host.WriteFile("in.txt", "1 2");
        reader.OpenForReading(host.PathOf("in.txt"));
        EXPECT_EQ(geninst::testing::OpenDescriptorCount(), before + 2);
    }
    EXPECT_EQ(geninst::testing::OpenDescriptorCount(), before);
    EXPECT_EQ(host.ReadFile("partial.txt"), "kept\r\n");
}

TEST(TextFileReading, ReadPositionCountsTheBytesPassedAcrossBufferFills) {
    const std::string line(200000, 'x');
    Reader r("12 34\r\n" + line +
             "\r\n7 \x1A"
             "8");
    EXPECT_EQ(r.File.ReadPosition(), 0u);
    EXPECT_EQ(r.File.ReadInteger(), 12);
    EXPECT_EQ(r.File.ReadPosition(), 2u); // the blank that ended the token stays
    r.File.SkipLine();
    EXPECT_EQ(r.File.ReadPosition(), 7u);
    r.File.SkipLine();
    EXPECT_EQ(r.File.ReadPosition(), 7u + line.size() + 2);
    EXPECT_EQ(r.File.ReadInteger(), 7);
    r.File.SkipLine(); // stops before the Ctrl-Z
    // The 2 added last are the "7" and the blank behind it, which makes 200011. The Ctrl-Z and the
    // 8 are not counted.
    EXPECT_EQ(r.File.ReadPosition(), 7u + line.size() + 2 + 2);
}

TEST(TextFileFailures, SayTheFileTheLineAndTheToken) {
    const std::string farBlanks(100000, ' '); // beyond a buffer fill, and a reading of its own
    const struct {
        const char* What;
        std::string Bytes;
        int Reals; // reals read before the one that fails
        int64_t Line;
        std::string Token;
    } cases[] = {
        {"first line", "1,5 2\r\n", 0, 1, "1,5"},
        {"second line", "1 2\r\n3 4,5\r\n", 3, 2, "4,5"},
        {"line feeds alone count", "1\n\n\n2\nabc\n", 2, 5, "abc"},
        {"a carriage return alone does not", "1\r2\rabc\r\n", 2, 1, "abc"},
        {"far into the file", "1 2\r\n" + farBlanks + "\r\n" + farBlanks + "3 x4\r\n", 3, 3, "x4"},
        {"a token gathered across buffer fills", std::string(65535, ' ') + "12345678,5", 0, 1,
         "12345678,5"},
    };
    for (const auto& c : cases) {
        Reader r(c.Bytes);
        for (int i = 0; i < c.Reals; ++i)
            r.File.ReadReal();
        const auto failure = geninst::testing::IOFailureOf([&] { r.File.ReadReal(); });
        ASSERT_TRUE(failure) << c.What;
        EXPECT_EQ(failure->Code, io_code::InvalidNumber) << c.What;
        EXPECT_EQ(failure->Place.Path, r.Host.PathOf("input.txt")) << c.What;
        EXPECT_EQ(failure->Place.Line, c.Line) << c.What;
        EXPECT_EQ(failure->Place.Token, c.Token) << c.What;
        EXPECT_EQ(failure->Message, "Saisie numérique incorrecte") << "the box text stays";
    }
    Reader integer("7\r\n8 12.5\r\n");
    integer.File.ReadInteger();
    integer.File.ReadInteger();
    const auto failure = geninst::testing::IOFailureOf([&] { integer.File.ReadInteger(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Place.Line, 2);
    EXPECT_EQ(failure->Place.Token, "12.5");
    Reader overflow("1\r\n\r\n1E400");
    overflow.File.ReadReal();
    try {
        overflow.File.ReadReal();
        ADD_FAILURE() << "no overflow";
    } catch (const TOverflowError& error) {
        EXPECT_EQ(error.Place.Line, 3);
        EXPECT_EQ(error.Place.Token, "1E400");
    }
    // Opening says the path, and no line.
    TTestHost host;
    TTextFile file;
    const auto missing =
        geninst::testing::IOFailureOf([&] { file.OpenForReading(host.PathOf("nowhere/x.txt")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Place.Path, host.PathOf("nowhere/x.txt"));
    // 0 stands for no line, since lines are counted from 1.
    EXPECT_EQ(missing->Place.Line, 0);
}

TEST(TextFileOpening, PathsOfUpTo259BytesAreTaken) {
    TTestHost host;
    const std::size_t folder = host.ProgramFolder().size();
    // Leaves more than 20 letters for the name and keeps the unsigned subtractions below from
    // wrapping around.
    ASSERT_LT(folder, 259u - 20u);
    const std::string longest = host.PathOf(std::string(259 - folder, 'n'));
    const std::string tooLong = host.PathOf(std::string(260 - folder, 'n'));
    TTextFile file;
    file.OpenForWriting(longest);
    file.WriteLine("259");
    file.Close();
    file.OpenForReading(longest);
    EXPECT_EQ(file.ReadInteger(), 259);
    file.Close();
    EXPECT_EQ(IOErrorCode([&] { file.OpenForWriting(tooLong); }), io_code::PathNotFound);
    EXPECT_FALSE(std::filesystem::exists(tooLong));
    // The copy goes through the standard library, so a file of that name now exists. The refusal
    // below is then due to the length of the path and not to a missing file.
    std::filesystem::copy_file(longest, tooLong);
    EXPECT_EQ(IOErrorCode([&] { file.OpenForReading(tooLong); }), io_code::PathNotFound);
}
