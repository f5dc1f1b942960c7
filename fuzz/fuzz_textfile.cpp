// The token and line reader: the input is a count of operations, the
// operations, then the bytes of the file. Each result, failure and read
// position is held against the reading rules, the reals read are written out
// with RealText and read back, and no descriptor stays open.
#include "fuzz_support.h"

#include "textfiles/numbertext.h"
#include "textfiles/textfile.h"

#include <algorithm>
#include <cstring>

using namespace geninst;
using namespace geninst::fuzz;

namespace {

// The enumerators index Names, so the two lists must keep the same order. Count has to stay last,
// since it is the divisor that turns an input byte into an operation.
enum TOperation { ReadInteger, ReadReal, ReadLine, SkipLine, AtEndOfLine, AtEndOfFile, Count };

const char* const Names[] = {"ReadInteger", "ReadReal",    "ReadLine",
                             "SkipLine",    "AtEndOfLine", "AtEndOfFile"};

TFuzzHost& Host() {
    static TFuzzHost host;
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte asks for up to 255 operations, but no more than the bytes left: with 3 bytes
    // in all and a first byte of 200 there are 2 operations and an empty file.
    const std::size_t operationCount = std::min<std::size_t>(data[0], size - 1);
    const uint8_t* operations = data + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + operationCount),
                                 size - 1 - operationCount);
    TFuzzHost& host = Host();
    const int freeDescriptor = LowestFreeDescriptor();
    host.WriteFile("input.txt", bytes);

    std::vector<double> reals;
    {
        TTextFile file;
        file.OpenForReading(host.PathOf("input.txt"));
        TReferenceReader model(bytes);
        uint64_t position = 0;
        for (std::size_t i = 0; i < operationCount; ++i) {
            // Byte 8 gives 8 % 6 = 2, ReadLine. The remainder is below Count, so the index into
            // Names is in range.
            const auto operation = static_cast<TOperation>(operations[i] % Count);
            // Built before the operation moves the model, so a report names the byte where the
            // operation started.
            const std::string step = std::string(Names[operation]) + " at operation " +
                                     std::to_string(i) + ", byte " + std::to_string(model.Position);
            // Both start as "none". The cases that leave expected alone thus demand that the
            // reader raises nothing.
            TOutcome expected, outcome;
            switch (operation) {
            case ReadInteger: {
                int32_t want = 0, got = 0;
                expected = model.ReadInteger(want);
                outcome = OutcomeOf([&] { got = file.ReadInteger(); });
                // Values are compared only when the reader succeeded. If it succeeded where the
                // model fails, or the reverse, the outcome check after the switch reports it.
                if (outcome == TOutcome{})
                    Require(got == want, step + ": integer " + std::to_string(got));
                break;
            }
            case ReadReal: {
                double want = 0, got = 0;
                expected = model.ReadReal(want);
                outcome = OutcomeOf([&] { got = file.ReadReal(); });
                if (outcome == TOutcome{}) {
                    // The bytes are compared because == would take -0.0 and 0.0 for equal.
                    Require(std::memcmp(&got, &want, sizeof got) == 0,
                            step + ": real " + std::to_string(got));
                    reals.push_back(got);
                }
                break;
            }
            case ReadLine: {
                const std::string want = model.ReadLine();
                std::string got;
                outcome = OutcomeOf([&] { got = file.ReadLine(); });
                Require(got == want, step + ": line of " + std::to_string(got.size()) + " bytes");
                break;
            }
            case SkipLine:
                model.SkipLine();
                outcome = OutcomeOf([&] { file.SkipLine(); });
                break;
            case AtEndOfLine:
                // Asking about the end must not move the reader; the position check after the
                // switch covers this case as well.
                Require(file.AtEndOfLine() == model.AtEndOfLine(), step);
                break;
            case AtEndOfFile:
                Require(file.AtEndOfFile() == model.AtEndOfFile(), step);
                break;
            case Count:
                break;
            }
            Require(outcome == expected, step + ": " + outcome.Text() + ", not " + expected.Text());
            Require(file.ReadPosition() >= position, step + ": the read position moved back");
            position = file.ReadPosition();
            // Holds after failures too: a refused token must leave the reader exactly where the
            // model stands, or the operations that follow would be compared at different places.
            Require(position == model.Position,
                    step + ": read position " + std::to_string(position));
            // A failed read must not end the reading either, as the next operation goes on with
            // the same file.
            Require(file.State() == TTextFile::TState::Reading, step + ": the file left reading");
        }
        file.Close();
    }

    // What RealText writes, ReadReal reads back to the same 15-digit text.
    if (!reals.empty()) {
        const TRegionalSettings& settings = host.RegionalSettings();
        TTextFile out;
        out.OpenForWriting(host.PathOf("reals.txt"));
        // One value a line, in the order read, with the regional decimal separator. The loop below
        // reads them in the same order.
        for (double value : reals)
            out.WriteLine(RealText(value, settings));
        out.Close();
        TTextFile in;
        in.OpenForReading(host.PathOf("reals.txt"));
        for (double value : reals) {
            RequireRealTextReadsBack(value);
            RequireReadBack(in, value, "reals.txt");
            // ReadReal must stop right at the CR. The next ReadReal then passes the CR and LF as
            // separators, so no SkipLine is needed between values.
            Require(in.AtEndOfLine(), "RealText ended before the line end");
        }
        // The last line end is still unread here and has to be passed before the end of the file
        // can be tested.
        in.SkipLine();
        Require(in.AtEndOfFile(), "more read back than written");
        in.Close();
    }
    Require(LowestFreeDescriptor() == freeDescriptor, "a file stayed open");
    return 0;
}
