/*
 * Tests CSV reading and field writing. ReadCsvText splits text into a header and records, each
 * with the line it starts on, or sets error and errorLine. CsvColumn finds a header's column.
 * CsvField quotes a field only when needed, and whatever it writes must read back unchanged.
 */
#include "common/csv_table.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

using Fields = std::vector<std::string>;

// One input text with its expected header, its records and the line each record starts on.
struct ReadCase {
    const char* name;
    std::string text;
    Fields header;
    std::vector<Fields> records;
    std::vector<int> lines;
};

class CsvReading : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvReading, YieldsTheHeaderAndEveryRecordWithItsLine) {
    const ReadCase& c = GetParam();
    const CsvTable table = ReadCsvText(c.text);
    ASSERT_EQ(table.error, "");
    EXPECT_EQ(table.header, c.header);
    ASSERT_EQ(table.records.size(), c.records.size());
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(table.records[i].fields, c.records[i]) << "record " << i;
        EXPECT_EQ(table.records[i].line, c.lines[i]) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvReading,
    testing::Values(
        ReadCase{"Plain", "MAC,IP\na,1\nb,2\n", {"MAC", "IP"}, {{"a", "1"}, {"b", "2"}}, {2, 3}},
        ReadCase{"NoFinalLineEnd", "MAC,IP\na,1", {"MAC", "IP"}, {{"a", "1"}}, {2}},
        ReadCase{"ByteOrderMarkAndCrLf", "\xEF\xBB\xBFMAC,IP\r\na,1\r\n", {"MAC", "IP"}, {{"a", "1"}}, {2}},
        ReadCase{"SemicolonSeparator",
                 "MAC;IP;Label\na;1;x,y\n",
                 {"MAC", "IP", "Label"},
                 {{"a", "1", "x,y"}},
                 {2}},
        ReadCase{"CommaWinsOverSemicolon", "MAC,Label\na,x;y\n", {"MAC", "Label"}, {{"a", "x;y"}}, {2}},
        ReadCase{"QuotedSeparatorQuoteAndLineBreak",
                 "MAC,Label\n\"a\",\"x, \"\"y\"\"\r\nz\"\nb,w\n",
                 {"MAC", "Label"},
                 {{"a", "x, \"y\"\r\nz"}, {"b", "w"}},
                 {2, 4}},
        ReadCase{"EmptyFieldsAndBlankLines",
                 "MAC,IP,DNS\n\na,,\r\n\r\n,1,\n",
                 {"MAC", "IP", "DNS"},
                 {{"a", "", ""}, {"", "1", ""}},
                 {3, 5}},
        ReadCase{"HeaderOnly", "MAC,IP\r\n", {"MAC", "IP"}, {}, {}}, ReadCase{"Empty", "", {}, {}, {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Each fault is named in error and placed by errorLine. An unclosed quote is placed on the line
// where it opened. Any text after a closing quote, even a blank, is also a fault.
TEST(CsvReadingFaults, NameTheFaultAndItsLine) {
    const struct {
        std::string text;
        int line;
        const char* words;
    } cases[] = {
        {"MAC,IP\na,1\nb,\"2\n", 3, "never closed"},
        {"MAC,IP\na,\"1\"x\n", 2, "after a closing quote"},
        {"MAC,\"IP\" \na,1\n", 1, "after a closing quote"},
    };
    for (const auto& c : cases) {
        const CsvTable table = ReadCsvText(c.text);
        EXPECT_NE(table.error.find(c.words), std::string::npos) << table.error;
        EXPECT_EQ(table.errorLine, c.line) << c.text;
    }
}

TEST(CsvColumn, FindsAHeaderIgnoringCaseAndBlanks) {
    const CsvTable table = ReadCsvText("Label; mac ;Ip\n");
    // Matching ignores case and surrounding blanks, columns count from 0, and an absent header
    // gives -1.
    EXPECT_EQ(CsvColumn(table, "MAC"), 1);
    EXPECT_EQ(CsvColumn(table, "IP"), 2);
    EXPECT_EQ(CsvColumn(table, "Gateway"), -1);
}

TEST(CsvField, QuotesOnlyFieldsThatNeedItAndReadsBackUnchanged) {
    // Unlike the export's guard, CsvField leaves a formula-like text unquoted. Each written field
    // is read back under a header to prove the round trip.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"plain text", "plain text"},         {"=1+2", "=1+2"},
        {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\r\nlines\n", "\"two\r\nlines\n\""},
    };
    for (const auto& [field, written] : cases) {
        EXPECT_EQ(CsvField(field), written);
        const CsvTable table = ReadCsvText("a,b\r\n" + CsvField(field) + ",x\r\n");
        ASSERT_TRUE(table.error.empty()) << table.error;
        ASSERT_EQ(table.records.size(), 1u) << field;
        EXPECT_EQ(table.records[0].fields[0], field);
    }
}

}  // namespace
}  // namespace nodequest
