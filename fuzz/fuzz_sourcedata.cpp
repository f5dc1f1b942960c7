// The source data file of instance generation: the first byte is the preset
// number (0 to 255), the rest the bytes of Data_From_Fendru.txt. The data
// line is read again by the model of the reading rules; the command must
// fail exactly as that reading says, leaving no instance file, or write the
// instance file that the values read give, with no more than the tables hold.
#include "fuzz_support.h"

#include "instance/instancefile.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "textfiles/datetext.h"
#include "textfiles/numbertext.h"

using namespace geninst;
using namespace geninst::fuzz;

namespace {

// The fields stand in the order in which the data line gives them. The instance file has another
// order, with ThirdInt first.
struct TRecord {
    int32_t FirstInt = 0, SecondInt = 0;
    double RealValue = 0;
    int32_t ThirdInt = 0;
};

// After a failure the count and the records hold just what was read up to it, and the target does
// not use them.
struct TExpected {
    TOutcome Failure;
    int32_t PointCount = 0;
    std::vector<TRecord> Records;
};

TExpected ReadDataLine(std::string_view bytes, uint8_t preset) {
    TReferenceReader source(bytes);
    TExpected line;
    // Presets 0 and 1 skip 3 lines, preset 2 skips 4, preset 5 skips 7 and preset 255 skips 257.
    // If the file has fewer lines the reader stays at its end, where the point count reads as 0
    // without a failure.
    for (int i = 0; i < 3 + (preset >= 2 ? preset - 1 : 0); ++i)
        source.SkipLine();
    if ((line.Failure = source.ReadInteger(line.PointCount)) != TOutcome{}) return line;
    // Tested before the records, so a count of 501 hides whatever is wrong later on the line. 500
    // passes.
    if (line.PointCount > 500) {
        line.Failure = {"TRangeError", 0,
                        "Nombre de points trop grand : " + IntegerText(line.PointCount) +
                            " (au plus 500)"};
        return line;
    }
    // The line ends just before a CR. A blank before that CR starts another record, whose values
    // are then sought past the line end, since separators include CR and LF. At the end of the
    // file those values read as 0.
    while (!source.AtEndOfLine() && !source.AtEndOfFile()) {
        // Tested before a record is added: six records pass, and whatever follows them before the
        // CR is the failure.
        if (line.Records.size() == 6) {
            line.Failure = {"TRangeError", 0,
                            "Trop d'enregistrements sur la ligne de données (au plus 6)"};
            return line;
        }
        // In this order; the first failure ends the command.
        TRecord& record = line.Records.emplace_back();
        TOutcome& failure = line.Failure;
        // The || chain stops at the first read that fails, and failure refers to line.Failure, so
        // the outcome is already in the result when it is returned.
        if ((failure = source.ReadInteger(record.FirstInt)) != TOutcome{} ||
            (failure = source.ReadInteger(record.SecondInt)) != TOutcome{} ||
            (failure = source.ReadReal(record.RealValue)) != TOutcome{} ||
            (failure = source.ReadInteger(record.ThirdInt)) != TOutcome{})
            return line;
    }
    return line;
}

TFuzzHost& Host() {
    static TFuzzHost host;
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t preset = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Other preset numbers take a 20 x 10 instance and an empty reference value. The test also
    // keeps the index preset - 1 inside the five presets.
    const bool named = preset >= 1 && preset <= 5;
    const int32_t A = named ? Presets[preset - 1].A : 20, B = named ? Presets[preset - 1].B : 10;

    TFuzzHost& host = Host();
    const int freeDescriptor = LowestFreeDescriptor();
    const std::string instance = "Data/" + InstanceFileName(A, B, preset);
    // The host outlives the run, so a file left by an earlier input would pass for one written now
    // and spoil both existence checks below.
    host.RemoveFile(instance);
    host.WriteFile("Data/Data_From_Fendru.txt", bytes);

    const TExpected expected = ReadDataLine(bytes, preset);
    const TOutcome outcome = OutcomeOf([&] { GenerateInstanceFile(host, A, B, preset); });
    // Kind, code and message must all agree, so the texts in ReadDataLine have to match the
    // command's byte for byte.
    Require(outcome == expected.Failure, "preset " + std::to_string(preset) + ": " +
                                             outcome.Text() + ", not " + expected.Failure.Text());
    Require(LowestFreeDescriptor() == freeDescriptor, "a file stayed open");
    const bool exists = host.Exists(instance);
    if (outcome != TOutcome{}) {
        Require(!exists, "an instance file was written before the failure " + outcome.Text());
        return 0;
    }
    Require(exists, "no instance file");
    const std::string written = host.ReadFile(instance);

    const TRegionalSettings& settings = host.RegionalSettings();
    const std::string rule = "//---------------------------------------------------\r\n";
    const std::string reference = named ? std::string(Presets[preset - 1].ReferenceValue) : "";
    std::string want = rule + "//--- Date generation : " + DateText(host.Now(), settings) +
                       "\r\n//--- Note : generation automatique \r\n" + rule + rule +
                       IntegerText(expected.PointCount) + " " +
                       IntegerText(static_cast<int32_t>(expected.Records.size())) + " 999999 0 0 " +
                       reference + "\r\n";
    for (const TRecord& r : expected.Records) {
        RequireRealTextReadsBack(r.RealValue);
        // ThirdInt goes first: a record read as 1 2 0.5 3 is written as 3 1 2 0.5, with the
        // regional decimal separator.
        want += IntegerText(r.ThirdInt) + " " + IntegerText(r.FirstInt) + " " +
                IntegerText(r.SecondInt) + " " + RealText(r.RealValue, settings) + "\r\n";
    }
    want += "0 0 \r\n";
    TPointTable table;
    GenerateInstancePoints(host, table, A, B);
    // Points are taken from index 1 up to the count in the file, which need not be A times B: it
    // may reach 500 where the grid has 200. The coordinates are cut to four decimals, the quantity
    // is not.
    for (int32_t k = 1; k <= expected.PointCount; ++k) {
        const TInstancePoint& p = table.Points[static_cast<std::size_t>(k)];
        want += RealText(TruncateTo4Decimals(p.X), settings) + " " +
                RealText(TruncateTo4Decimals(p.Y), settings) + " " +
                RealText(p.Quantity, settings) + "\r\n";
    }
    Require(written == want, "preset " + std::to_string(preset) + ": the instance file differs");
    Require(host.Messages.empty(), "a message for a preset instance");
    return 0;
}
