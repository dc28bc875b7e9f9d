/*
 * Tests ReadSearchExport, which reads a search export written as JSON or as CSV into one JSON
 * object of text fields per device. Anything that is not a well-formed export is refused with a
 * non-empty error.
 */
#include "ui/search_export_reader.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(SearchExportReader, ReadsTheJsonExportKeepingTextValues) {
    std::vector<nlohmann::json> rows;
    std::string error;
    ASSERT_TRUE(
        ReadSearchExport(R"( [{"ip":"10.0.0.1","mac":"00:01","problems":[],"firmware":"V1"}] )", rows, error))
        << error;
    ASSERT_EQ(rows.size(), 1u);
    // The problems array is dropped from the row and only the text values stay.
    EXPECT_EQ(rows[0], (nlohmann::json{{"ip", "10.0.0.1"}, {"mac", "00:01"}, {"firmware", "V1"}}));
}

TEST(SearchExportReader, ReadsTheCsvExportByColumnPositionInAnyLanguage) {
    std::vector<nlohmann::json> rows;
    std::string error;
    // The headers are German, yet name, IP, MAC and firmware are found by their column position
    // (third, fourth, seventh, eighth). A leading apostrophe before "=" is removed, and a quoted
    // field keeps its comma.
    const std::string csv =
        "Modell,Projekt,Name,IP,Port,Netzmaske,MAC,Firmware,\n"
        "NVS,P1,'=Unit-3,10.0.0.3,80,255.255.255.0,00:03,V2.1.7,\n"
        "NVS,P1,\"a,b\",10.0.0.4,80,255.255.255.0,00:04,,\n";
    ASSERT_TRUE(ReadSearchExport(csv, rows, error)) << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["name"], "=Unit-3");
    EXPECT_EQ(rows[0]["ip"], "10.0.0.3");
    EXPECT_EQ(rows[0]["mac"], "00:03");
    EXPECT_EQ(rows[0]["firmware"], "V2.1.7");
    EXPECT_EQ(rows[1]["name"], "a,b");
}

TEST(SearchExportReader, RefusesWhatIsNoExport) {
    // Refused texts: an array of numbers, unterminated JSON, an object instead of an array, a CSV
    // without the export's columns, and an unclosed quote.
    const char* texts[] = {"[1, 2]", "[{\"ip\": \"1.1.1.1\"}", "{\"ip\": 1}", "a,b\n1,2\n", "\"open quote\n"};
    for (const char* text : texts) {
        std::vector<nlohmann::json> rows;
        std::string error;
        EXPECT_FALSE(ReadSearchExport(text, rows, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace nodequest
