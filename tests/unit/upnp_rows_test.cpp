#include "discovery/upnp_rows.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

UpnpEntry camera(const char* maker, const char* description, const char* friendlyName,
                 const char* presentationUrl) {
    UpnpEntry entry;
    entry.text(kUpnpManufacturerName) = maker;
    entry.text(kUpnpDescription) = description;
    entry.text(kUpnpFriendlyName) = friendlyName;
    entry.text(kUpnpPresentationUrl) = presentationUrl;
    return entry;
}

struct RecordCase {
    const char* label;
    UpnpEntry entry;
    bool listed;
    const char* model = "";
    const char* name = "";
    const char* ip = "";
    const char* port = "";
};

class UpnpRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(UpnpRecordTest, NameAndAddressRules) {
    const RecordCase& c = GetParam();
    const std::optional<tComUnitInfo> record = UpnpRecordFromEntry(c.entry);
    ASSERT_EQ(record.has_value(), c.listed);
    if (!c.listed) {
        return;
    }
    EXPECT_EQ(fieldText(record->model), c.model);
    EXPECT_EQ(fieldText(record->proj), c.model);
    EXPECT_EQ(fieldText(record->name), c.name);
    EXPECT_EQ(fieldText(record->ip), c.ip);
    EXPECT_EQ(fieldText(record->trigger_port), c.port);
    for (std::string_view null :
         {fieldText(record->netmask), fieldText(record->gateway), fieldText(record->dns),
          fieldText(record->mac), fieldText(record->dev), fieldText(record->note)}) {
        EXPECT_EQ(null, "NULL");
    }
    EXPECT_EQ(fieldText(record->idpw), "");
    EXPECT_EQ(fieldText(record->family), "");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UpnpRecordTest,
    testing::Values(
        RecordCase{"AxisWithPort", camera("AXIS", "Dome A", "x", "http://10.0.0.5:8080/"), true,
                   "Axis 200 Series", "Dome A", "10.0.0.5", "8080"},
        RecordCase{"AxisDefaultPort", camera("AXIS", "Dome A", "x", "http://10.0.0.5/"), true,
                   "Axis 200 Series", "Dome A", "10.0.0.5", "80"},
        RecordCase{"AxisNoFinalSlash", camera("AXIS", "Dome A", "x", "http://10.0.0.5"), false},
        RecordCase{"AxisNoSlashes", camera("AXIS", "Dome A", "x", "10.0.0.5/"), false},
        RecordCase{"AxisEmptyUrl", camera("AXIS", "Dome A", "x", ""), false},
        RecordCase{"AxisInsideMakerText", camera("Axis / AXIS AB", "Q1615", "x", "http://10.0.0.6/index"),
                   true, "Axis 200 Series", "Q1615", "10.0.0.6", "80"},
        RecordCase{"VivotekNameBeforeParenthesis",
                   camera("Vivotek Inc.", "d", "FD8134 (Lobby)", "http://10.0.0.7:81/"), true,
                   "VivoTek 7000 Series", "FD8134 ", "10.0.0.7", "81"},
        RecordCase{"VivotekWithoutParenthesis", camera("Vivotek", "d", "FD8134", "http://10.0.0.7/"), false},
        RecordCase{"MakerCaseMatters", camera("axis", "d", "n (x)", "http://10.0.0.8/"), false},
        RecordCase{"VivotekUpperCaseIsOtherMaker", camera("VIVOTEK", "d", "n (x)", "http://10.0.0.8/"),
                   false},
        RecordCase{"OtherMaker", camera("Acme Cameras", "d", "n (x)", "http://10.0.0.9/"), false},
        RecordCase{"LongTextsAreCut",
                   camera("AXIS", "A very long model description that runs past the width of the name field",
                          "x", "http://10.0.0.100.example.invalid:123456789/"),
                   true, "Axis 200 Series", "A very long model description that runs past the width of the n",
                   "10.0.0.100.exam", "1234567"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.label; });

// A grid as the search leaves it: `searchRows` device rows, or one blank row when it found none.
DeviceTable searchResult(int searchRows) {
    DeviceTable table;
    table.reset();
    table.grid.setRowCount(searchRows == 0 ? 2 : searchRows + 1);
    for (int row = 1; row <= searchRows; ++row) {
        table.grid.setCell(kColIp, row, "192.168.1." + std::to_string(row));
        table.grid.setCell(kColMac, row, "00:11:22:33:44:0" + std::to_string(row));
        table.devices.push_back(EmptyRecord());
    }
    return table;
}

std::vector<tComUnitInfo> recordsOf(const std::vector<UpnpEntry>& entries) {
    return UpnpRecordsFromEntries(entries);
}

TEST(UpnpRows, OneCameraAfterEmptySearchFillsRowOne) {
    DeviceTable table = searchResult(0);
    const auto outcome = ApplyUpnpRows(recordsOf({camera("AXIS", "Dome A", "x", "http://10.0.0.5:8080/")}),
                                       "ALL", false, table);
    EXPECT_EQ(outcome.deviceCount, 1);
    EXPECT_TRUE(outcome.firmwareButtonEnabled);
    EXPECT_EQ(DevicesFoundText(outcome.deviceCount), "1 device(s) found!");
    ASSERT_EQ(table.grid.rowCount(), 2);
    const std::vector<std::string> expected = {
        "Axis 200 Series", "Axis 200 Series", "Dome A", "10.0.0.5", "8080", "NULL", "NULL"};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(table.grid.cell(column, 1), expected[column]) << column;
    }
    ASSERT_EQ(table.devices.size(), 1u);
    EXPECT_EQ(fieldText(table.devices[0].ip), "10.0.0.5");
}

struct ApplyCase {
    const char* label;
    int searchRows;
    const char* project;
    int cameras;
    int expectedRows;
    int expectedCount;
    int firstCameraRow;
};

class UpnpApplyTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(UpnpApplyTest, RowCountWithAndWithoutSearchRows) {
    const ApplyCase& c = GetParam();
    DeviceTable table = searchResult(c.searchRows);
    std::vector<UpnpEntry> entries;
    for (int index = 0; index < c.cameras; ++index) {
        const std::string url =
            "http://10.0.0." + std::to_string(index + 10) + ":" + std::to_string(8000 + index) + "/";
        entries.push_back(camera("AXIS", ("Camera " + std::to_string(index)).c_str(), "x", url.c_str()));
    }
    entries.push_back(camera("Acme", "never listed", "n (x)", "http://10.0.0.99/"));
    const auto outcome = ApplyUpnpRows(recordsOf(entries), c.project, c.searchRows > 0, table);

    EXPECT_EQ(table.grid.rowCount(), c.expectedRows);
    EXPECT_EQ(outcome.deviceCount, c.expectedCount);
    EXPECT_EQ(outcome.firmwareButtonEnabled, c.expectedCount > 0);
    for (int index = 0; index < c.cameras; ++index) {
        const int row = c.firstCameraRow + index;
        EXPECT_EQ(table.grid.cell(kColName, row), "Camera " + std::to_string(index));
        EXPECT_EQ(table.grid.cell(kColIp, row), "10.0.0." + std::to_string(index + 10));
        EXPECT_EQ(table.grid.cell(kColPort, row), std::to_string(8000 + index));
        EXPECT_EQ(table.grid.cell(kColMac, row), "NULL");
    }
    for (int row = 1; row < c.firstCameraRow; ++row) {
        EXPECT_NE(table.grid.cell(kColMac, row), "NULL") << "the search's row " << row << " stays";
    }
    EXPECT_EQ(table.devices.size(), static_cast<std::size_t>(c.searchRows + c.cameras));
}

INSTANTIATE_TEST_SUITE_P(Grids, UpnpApplyTest,
                         testing::Values(ApplyCase{"TwoCamerasAfterTwoDevices", 2, "ALL", 2, 5, 4, 3},
                                         ApplyCase{"TwoCamerasAfterEmptySearch", 0, "all", 2, 3, 2, 1},
                                         ApplyCase{"NoCameraAfterEmptySearch", 0, "ALL", 0, 2, 0, 1},
                                         ApplyCase{"NoCameraAfterTwoDevices", 2, "ALL", 0, 3, 2, 3},
                                         ApplyCase{"UpnpProjectDropsSearchRows", 2, "UPNP", 2, 3, 2, 1},
                                         ApplyCase{"UpnpProjectWithoutCameras", 0, "upnp", 0, 2, 0, 1}),
                         [](const testing::TestParamInfo<ApplyCase>& info) { return info.param.label; });

TEST(UpnpRows, NoRowLeavesOneBlankRowAndNoStaleCells) {
    DeviceTable table = searchResult(1);
    const auto outcome = ApplyUpnpRows({}, "UPNP", true, table);
    EXPECT_EQ(outcome.deviceCount, 0);
    EXPECT_FALSE(outcome.firmwareButtonEnabled);
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(kColIp, 1), "") << "the dropped search row must not come back";
    EXPECT_EQ(DevicesFoundText(outcome.deviceCount), "0 device(s) found!");
}

}  // namespace
}  // namespace nodequest
