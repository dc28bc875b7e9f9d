/*
 * Tests turning discovered ONVIF responders into device records and grid rows. OnvifRecord fills a
 * tComUnitInfo from a responder's scopes and XAddr. ApplyOnvifRows merges the responders into a
 * DeviceTable that may already hold rows from an earlier search, and returns one OnvifRow per
 * listed responder. ProjectIncludesOnvif decides which project names take part.
 */
#include "discovery/onvif_rows.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Every responder built here carries a percent-encoded name scope, a hardware scope and the source
// address 10.0.0.99.
OnvifResponder camera(const std::string& endpoint, const std::string& xaddr, bool onvif = true) {
    OnvifResponder responder;
    responder.match.endpoint = endpoint;
    responder.match.scopes = {"onvif://www.onvif.org/name/Gate%20Cam",
                              "onvif://www.onvif.org/hardware/P3245"};
    responder.xaddr = xaddr;
    responder.sourceAddress = "10.0.0.99";
    responder.onvif = onvif;
    return responder;
}

// A grid after a search that found one family device at 10.0.0.5.
DeviceTable familyGrid() {
    // The grid gets two rows with the found device written at row 1, the row the ONVIF rows are
    // compared against.
    DeviceTable table;
    table.reset();
    tComUnitInfo record = EmptyRecord();
    setField(record.ip, "10.0.0.5");
    setField(record.mac, "00:1E:00:00:00:01");
    setField(record.proj, "ALL");
    table.devices.push_back(record);
    table.grid.setRowCount(2);
    WriteDeviceRow(table.grid, 1, record);
    return table;
}

TEST(OnvifRows, TheRecordTakesModelAndNameFromTheScopesAndAddressFromTheChosenXAddr) {
    // The model comes from the hardware scope and the name from the decoded name scope. The
    // address and port come from the XAddr, the project is "ONVIF" and the MAC is "NULL".
    const tComUnitInfo record =
        OnvifRecord(camera("urn:uuid:a", "http://10.0.0.7:8080/onvif/device_service"));
    EXPECT_EQ(fieldText(record.model), "P3245");
    EXPECT_EQ(fieldText(record.proj), "ONVIF");
    EXPECT_EQ(fieldText(record.name), "Gate Cam");
    EXPECT_EQ(fieldText(record.ip), "10.0.0.7");
    EXPECT_EQ(fieldText(record.trigger_port), "8080");
    EXPECT_EQ(fieldText(record.mac), "NULL");

    // With no scopes and no XAddr, the model is "ONVIF", the name is the endpoint, the address is
    // the source address and the port is 80.
    OnvifResponder bare = camera("urn:uuid:b", "");
    bare.match.scopes.clear();
    const tComUnitInfo fallback = OnvifRecord(bare);
    EXPECT_EQ(fieldText(fallback.model), "ONVIF");
    EXPECT_EQ(fieldText(fallback.name), "urn:uuid:b");
    EXPECT_EQ(fieldText(fallback.ip), "10.0.0.99") << "no XAddr learnt: the source address";
    EXPECT_EQ(fieldText(fallback.trigger_port), "80");
}

TEST(OnvifRows, AddsOneRowPerOnvifDeviceAndLetsTheFamilyRowWin) {
    DeviceTable table = familyGrid();
    // One responder sits at the family device's address, one is new, and one has onvif false. The
    // result is one added grid row, the family row left unchanged, two devices, and two returned
    // rows, with the non-ONVIF responder dropped.
    const std::vector<OnvifRow> rows =
        ApplyOnvifRows({camera("urn:uuid:family", "http://10.0.0.5/onvif/device_service"),
                        camera("urn:uuid:cam", "http://10.0.0.7/onvif/device_service"),
                        camera("urn:uuid:windows", "http://10.0.0.8:5357/x", false)},
                       true, table);
    ASSERT_EQ(table.grid.rowCount(), 3);
    EXPECT_EQ(table.grid.cell(kColIp, 1), "10.0.0.5");
    EXPECT_EQ(table.grid.cell(kColProj, 1), "ALL") << "the family row stays as it was";
    EXPECT_EQ(table.grid.cell(kColIp, 2), "10.0.0.7");
    EXPECT_EQ(table.grid.cell(kColProj, 2), "ONVIF");
    EXPECT_EQ(table.devices.size(), 2u);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].familyRow);
    EXPECT_EQ(rows[0].ip, "10.0.0.5");
    EXPECT_FALSE(rows[1].familyRow);
    EXPECT_EQ(rows[1].responder.match.endpoint, "urn:uuid:cam");
}

TEST(OnvifRows, ReusesTheBlankRowOfASearchThatFoundNothingAndListsTwoEndpointsAtOneAddressOnce) {
    DeviceTable table;
    table.reset();
    table.grid.setRowCount(2);
    const std::vector<OnvifRow> rows = ApplyOnvifRows(
        {camera("urn:uuid:one", "http://10.0.0.7/a"), camera("urn:uuid:two", "http://10.0.0.7/b")}, false,
        table);
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(kColIp, 1), "10.0.0.7");
    EXPECT_EQ(table.devices.size(), 1u);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[1].familyRow);
}

TEST(OnvifRows, JoinTheGridForProjectsAllAndOnvifOnly) {
    // ALL and ONVIF are matched without regard to case. Other projects and an empty name do not
    // take part.
    for (const char* project : {"ALL", "all", "ONVIF", "Onvif"}) {
        EXPECT_TRUE(ProjectIncludesOnvif(project)) << project;
    }
    for (const char* project : {"UPNP", "DVR", ""}) {
        EXPECT_FALSE(ProjectIncludesOnvif(project)) << project;
    }
}

}  // namespace
}  // namespace nodequest
