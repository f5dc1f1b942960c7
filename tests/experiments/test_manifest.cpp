// The manifest's rows: the bound on the fleet, the CSV and JSON texts with
// absent values, and the CSV read back as a later suite reads it.
#include "experiments/manifest.h"

#include "experiments/csvfields.h"

#include <gtest/gtest.h>

using namespace geninst;

// The bound is the larger of two counts: the total load over the capacity, rounded up, and the
// customers above half the capacity. For {16, 16, 16} and 30 the load gives 48 / 30, so 2, but
// three demands are above 15, so the answer is 3. For {29, 1, 1, 1} the load of 32 gives 2 and the
// large customers only 1.
TEST(Manifest, VehiclesLowerBound) {
    struct TCase {
        std::vector<int32_t> Demands;
        int32_t Capacity;
        int64_t Bound;
    } cases[] = {
        {{10, 10, 10}, 30, 1},     // the load fits one vehicle exactly
        {{10, 10, 11}, 30, 2},     // one unit more needs a second
        {{16, 16, 16}, 30, 3},     // three above half: no two share, load alone says 2
        {{15, 15, 15, 15}, 30, 2}, // exactly half is no "more than half"
        {{29, 1, 1, 1}, 30, 2},    // one large customer, the load decides
        {{}, 30, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VehiclesLowerBound(c.Demands, c.Capacity), c.Bound)
            << ::testing::PrintToString(c.Demands) << " Q=" << c.Capacity;
}

// The numbers are written in plain decimal digits at any size, where common formats would turn
// 1e20 or 1e-5 into an exponent. 0.1 must come out as short as it was typed, not with the digits
// of its binary value.
TEST(Manifest, NumbersWithoutExponents) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {650, "650"},     {650.5, "650.5"}, {0.1, "0.1"}, {0, "0"}, {1e20, "100000000000000000000"},
        {1e-5, "0.00001"}};
    for (const auto& c : cases)
        EXPECT_EQ(ManifestNumber(c.Value), c.Text);
}

namespace {

// The values are given by position, so they must follow the order of the fields in TManifestRow.
// The three nullopt values are the maximum distance, the service time and the vehicles, which the
// second row then fills in.
std::vector<TManifestRow> TwoRows() {
    TManifestRow plain{"A10-B5-Q100",
                       "instances/A10-B5-Q100.vrp",
                       std::string(64, 'a'),
                       10,
                       5,
                       50,
                       100,
                       std::nullopt,
                       std::nullopt,
                       std::nullopt,
                       1000,
                       10,
                       "nint",
                       "1.0.0"};
    // A copy, so both rows share the digest, the sizes, the total demand and the version, and
    // differ only in what is set below.
    TManifestRow limited = plain;
    limited.Instance = "A10-B5-Q100-L650.5-S10-K12";
    limited.File = "instances/A10-B5-Q100-L650.5-S10-K12.vrp";
    limited.MaxDistance = 650.5;
    limited.ServiceTime = 10;
    limited.Vehicles = 12;
    limited.Rounding = "exact";
    return {plain, limited};
}

} // namespace

// An absent value keeps its place between the commas: the plain row has "100,,,,1000", which is
// three empty fields between the capacity and the total demand.
TEST(Manifest, CsvLeavesAbsentValuesEmpty) {
    EXPECT_EQ(ManifestCsv(TwoRows()),
              std::string(ManifestHeader) + "\n" + "A10-B5-Q100,instances/A10-B5-Q100.vrp," +
                  std::string(64, 'a') + ",10,5,50,100,,,,1000,10,nint,1.0.0\n" +
                  "A10-B5-Q100-L650.5-S10-K12,instances/A10-B5-Q100-L650.5-S10-K12.vrp," +
                  std::string(64, 'a') + ",10,5,50,100,650.5,10,12,1000,10,exact,1.0.0\n");
}

// The text is compared whole, so a column that is renamed, added or moved fails here. These are
// the 14 names that the row length is checked against further down.
TEST(Manifest, HeaderNamesTheColumnsTheReportReads) {
    EXPECT_STREQ(ManifestHeader, "instance,file,sha256,a,b,customers,capacity,max_distance,"
                                 "service_time,vehicles,total_demand,vehicles_lower_bound,"
                                 "rounding,version");
}

TEST(Manifest, JsonHasNumbersAndNulls) {
    const std::string json = ManifestJson(TwoRows(), "1.0.0");
    // rfind with position 0 can match only at the start, so this checks how the text begins and
    // does not search the rest.
    EXPECT_EQ(json.rfind(
                  "{\"version\": \"1.0.0\", \"instances\": [\n  {\"instance\": \"A10-B5-Q100\"", 0),
              0u)
        << json;
    EXPECT_NE(json.find("\"capacity\": 100, \"max_distance\": null, \"service_time\": null, "
                        "\"vehicles\": null, \"total_demand\": 1000, \"vehicles_lower_bound\": 10"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"max_distance\": 650.5, \"service_time\": 10, \"vehicles\": 12"),
              std::string::npos)
        << json;
    // A quote in the version must be escaped, or it would end the JSON string early. An empty list
    // closes on the same line, without the line break that comes before a first row.
    EXPECT_EQ(ManifestJson({}, "x\"y"), "{\"version\": \"x\\\"y\", \"instances\": []}\n");
}

TEST(Manifest, CsvReadsBack) {
    const std::vector<TManifestRow> rows = TwoRows();
    const std::vector<TManifestRow> read =
        ReadManifest(ManifestCsv(rows), "m.csv", TManifestColumns::All);
    // The loop below indexes both vectors by the same i, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read[i].Instance, rows[i].Instance);
        EXPECT_EQ(read[i].File, rows[i].File);
        EXPECT_EQ(read[i].Sha256, rows[i].Sha256);
        EXPECT_EQ(read[i].MaxDistance, rows[i].MaxDistance);
        EXPECT_EQ(read[i].ServiceTime, rows[i].ServiceTime);
        EXPECT_EQ(read[i].Vehicles, rows[i].Vehicles);
        EXPECT_EQ(read[i].TotalDemand, rows[i].TotalDemand);
        EXPECT_EQ(read[i].Rounding, rows[i].Rounding);
    }
    // Line ends of another system read the same.
    std::string crlf = ManifestCsv(rows);
    // Inserting at the found place moves the line feed one further, to at + 1, so the search goes
    // on from at + 2. With a smaller step it would find the same line feed again and never end.
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
        crlf.insert(at, "\r");
    EXPECT_EQ(ReadManifest(crlf, "m.csv", TManifestColumns::All).size(), 2u);
}

namespace {

// The failure of reading `text` as a suite does, with the file and the line
// it names.
std::string PlacedFailure(const std::string& text) {
    // The place and the message are joined into one text, so a case can compare them in one go. A
    // text that reads without a failure gives "done", which matches none of the expected messages.
    try {
        ReadManifest(text, "m.csv", TManifestColumns::All);
    } catch (const TExperimentFileError& failure) {
        return failure.Place.Path + ", line " + std::to_string(failure.Place.Line) + ": " +
               failure.Message;
    }
    return "done";
}

} // namespace

// The line is 0 when there is no line at all, 1 for the header and 2 for the first row. The rows
// with a wrong value have all 14 fields, so that they get past the count and fail on the value.
// "1e" starts like a number but has no exponent digits, and a field must read as a whole.
TEST(Manifest, TextsThatAreNoManifestAreRefusedByLine) {
    const std::string header = std::string(ManifestHeader) + "\n";
    const struct {
        std::string Text;
        const char* Message;
    } cases[] = {
        {"", "m.csv, line 0: an empty file, without the manifest's header"},
        {"instance,file\n", "m.csv, line 1: not the header of a suite's manifest"},
        {header + "a,b,c\n", "m.csv, line 2: 3 fields, not 14"},
        {header + "a,f,d,x,5,50,100,,,,1000,10,nint,1\n", "m.csv, line 2: no integer in a: 'x'"},
        {header + "a,f,d,10,5,50,100,1e,,,1000,10,nint,1\n",
         "m.csv, line 2: no number in max_distance: '1e'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedFailure(c.Text), c.Message);
}

TEST(Manifest, ReportFindsItsColumnsByNameInAnyOrder) {
    // The values of a and b differ, 5 and 3, and stand in the reverse of the usual order. A reader
    // that went by position would swap them.
    const std::string text = "capacity,b,a,max_distance,file,instance\n80,3,5,650.5,f.vrp,X\n";
    const std::vector<TManifestRow> rows = ReadManifest(text, "m.csv", TManifestColumns::Report);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Instance, "X");
    EXPECT_EQ(rows[0].File, "f.vrp");
    EXPECT_EQ(rows[0].A, 5);
    EXPECT_EQ(rows[0].B, 3);
    EXPECT_EQ(rows[0].Capacity, 80);
    EXPECT_EQ(rows[0].MaxDistance, 650.5);
    // The text has no service_time column, and for the report that is the same as an empty field.
    EXPECT_EQ(rows[0].ServiceTime, std::nullopt);
    // A suite writes every column back, so it takes no manifest without them.
    EXPECT_EQ(PlacedFailure(text), "m.csv, line 1: not the header of a suite's manifest");
}

TEST(Manifest, FailuresNameTheLineWhateverEndsTheLines) {
    const std::string header = "instance,file,a,b,capacity,max_distance";
    const struct {
        std::string Text;
        int64_t Line;
        const char* Message;
    } cases[] = {
        {header + "\rX,x.vrp,4,2,50,\r\rY,y.vrp,4,2\r", 4, "4 fields, not 6"},
        {header + "\r\nX,x.vrp,4,2,50,\r\n \r\nY,y.vrp,4,2\r\n", 4, "4 fields, not 6"},
        {header + "\nX,x.vrp,4,2,50,\n\nY,y.vrp,4,2", 4, "4 fields, not 6"},
        {header + "\nX,,4,2,50,\n", 2, "the instance X names no file"},
        {header + "\nX,x.vrp,4,2,50,inf\n", 2, "max_distance 'inf' is no number above 0"},
        {header + "\nX,\"x.vrp,4,2,50,\n", 2, "the line does not read as CSV"},
        {"\"instance,file\n", 1, "the header line does not read as CSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ReadManifest(c.Text, "m.csv", TManifestColumns::Report);
            // Reached only when the text was read without a failure, which is wrong for each of
            // these cases.
            ADD_FAILURE() << "read";
        } catch (const TExperimentFileError& failure) {
            EXPECT_EQ(failure.Place.Path, "m.csv");
            EXPECT_EQ(failure.Place.Line, c.Line);
            EXPECT_EQ(failure.Message, c.Message);
        }
    }
}
