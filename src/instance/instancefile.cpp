/*
 * Writes one preset's text file from two sources: a data line read from the source file, and
 * points computed from A and B. GenerateInstanceFile makes the points first, then reads the data
 * line, and opens the output only after both, so a refused size or data line leaves the output
 * unopened. The data line's point count, not A x B, decides how many points are written.
 */
#include "instance/instancefile.h"

#include "base/failures.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "platform/folders.h"
#include "textfiles/datetext.h"
#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <array>

namespace geninst {

namespace {

// Sizes the record array and bounds the reading loop; the two must stay equal.
constexpr int32_t MaxRecords = 6;
constexpr std::string_view RuleLine = "//---------------------------------------------------";

struct TSourceRecord {
    int32_t FirstInt = 0;
    int32_t SecondInt = 0;
    double RealValue = 0;
    int32_t ThirdInt = 0;
};

struct TSourceLine {
    int32_t PointCount = 0;
    int32_t RecordCount = 0;
    std::array<TSourceRecord, MaxRecords> Records{}; // records 1 to 6 at 0 to 5
};

TSourceLine ReadSourceLine(const std::string& path, uint8_t preset) {
    TTextFile source;
    source.OpenForReading(path);
    // Three free lines, then one data line per preset. Skipping a line passes
    // its text and its line end, which is what SkipLine alone does.
    const int linesToSkip = 3 + (preset >= 2 ? preset - 1 : 0);
    // Presets 0 and 1 both skip 3 lines and read the fourth; preset 4 skips 3 + 3 = 6 and reads
    // the seventh.
    for (int i = 0; i < linesToSkip; ++i)
        source.SkipLine();

    TSourceLine line;
    line.PointCount = source.ReadInteger();
    // Keeps the later index into the point table in range. A negative count passes and yields no
    // point lines.
    if (line.PointCount > MaxPoints) {
        TFailurePlace place = source.Place();
        // The failure names the number itself as its token, in place of whatever the reader's
        // place holds.
        place.Token = IntegerText(line.PointCount);
        throw TRangeError("Nombre de points trop grand : " + IntegerText(line.PointCount) +
                              " (au plus 500)",
                          std::move(place));
    }
    // The end of the line is tested only between two records.
    while (!source.AtEndOfLine() && !source.AtEndOfFile()) {
        // Tested before a slot is taken, so the index stays within 0 to 5 and a seventh record
        // raises the error.
        if (line.RecordCount == MaxRecords)
            throw TRangeError("Trop d'enregistrements sur la ligne de données (au plus 6)",
                              source.Place());
        TSourceRecord& record = line.Records[line.RecordCount++];
        // The fields are read in the order of the source line, which differs from the order
        // written: 7 8 2.5 9 goes out with 9 first, then 7, 8 and the real.
        record.FirstInt = source.ReadInteger();
        record.SecondInt = source.ReadInteger();
        record.RealValue = source.ReadReal();
        record.ThirdInt = source.ReadInteger();
    }
    source.Close();
    return line;
}

std::string_view ReferenceValue(uint8_t preset) {
    // Presets count from 1 and the table from 0: preset 3 takes entry 2. Testing the lower bound
    // first keeps preset 0 from indexing before the table.
    return preset >= 1 && preset <= Presets.size() ? Presets[preset - 1].ReferenceValue : "";
}

} // namespace

std::string InstanceFileName(int32_t A, int32_t B, uint8_t preset) {
    return "Fendru_H_" + IntegerText(preset) + "_Instance_" + IntegerText(A) + "_" +
           IntegerText(B) + ".txt";
}

std::string InstanceFilePath(const THost& host, int32_t A, int32_t B, uint8_t preset) {
    // The name is appended as it is, so Data() has to end with its separator.
    return platform::TProgramFolder(host.ProgramFolder()).Data() + InstanceFileName(A, B, preset);
}

int32_t GenerateInstanceFile(THost& host, int32_t A, int32_t B, uint8_t Preset) {
    TPointTable table;
    GenerateInstancePoints(host, table, A, B);

    const std::string dataFolder = platform::TProgramFolder(host.ProgramFolder()).Data();
    const TSourceLine line = ReadSourceLine(dataFolder + "Data_From_Fendru.txt", Preset);
    const TLocalDateTime moment = host.Now();
    const TRegionalSettings& settings = host.RegionalSettings();

    TTextFile instance;
    instance.OpenForWriting(InstanceFilePath(host, A, B, Preset));
    instance.WriteLine(RuleLine);
    instance.WriteLine("//--- Date generation : " + DateText(moment, settings));
    instance.WriteLine("//--- Note : generation automatique ");
    instance.WriteLine(RuleLine);
    instance.WriteLine(RuleLine);
    instance.WriteLine(IntegerText(line.PointCount) + " " + IntegerText(line.RecordCount) +
                       " 999999 0 0 " + std::string(ReferenceValue(Preset)));
    for (int32_t r = 0; r < line.RecordCount; ++r) {
        const TSourceRecord& record = line.Records[r];
        instance.WriteLine(IntegerText(record.ThirdInt) + " " + IntegerText(record.FirstInt) + " " +
                           IntegerText(record.SecondInt) + " " +
                           RealText(record.RealValue, settings));
    }
    instance.WriteLine("0 0 ");
    // Starts at 1 because entry 0 is the centre. With A = 4, B = 5 and a count of 25, points 21 to
    // 25 are the zeros that GenerateInstancePoints fills in; with a count of 10, the last 10
    // points are left out.
    for (int32_t k = 1; k <= line.PointCount; ++k) {
        // Put together in place: strings would cost allocations per point.
        const TInstancePoint& point = table.Points[k];
        // Room for three numbers of the greatest length, each with one character more; two of
        // these take the spaces.
        char text[3 * (MaxRealTextLength + 1)];
        char* end = WriteRealText(text, TruncateTo4Decimals(point.X), settings);
        *end++ = ' ';
        end = WriteRealText(end, TruncateTo4Decimals(point.Y), settings);
        *end++ = ' ';
        end = WriteRealText(end, point.Quantity, settings);
        // The text has no terminating null, so its length is passed along.
        instance.WriteLine({text, static_cast<std::size_t>(end - text)});
    }
    instance.Close();
    return line.PointCount;
}

} // namespace geninst
