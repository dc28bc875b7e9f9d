/*
 * Tests SelectedUpgradeTargets and RowUpgradeTarget. Both match grid rows to device records by MAC
 * and give each matched record's IP and trigger port. Rows whose MAC is "NULL" are UPnP rows and
 * give no target.
 */
#include "deviceops/upgrade_selection.h"

#include <gtest/gtest.h>

#include "discovery/reply_parser.h"

namespace nodequest {
namespace {

// Starts from EmptyRecord so that every field other than IP, trigger port and MAC keeps its empty
// value.
tComUnitInfo device(const char* ip, const char* port, const char* mac) {
    tComUnitInfo r = EmptyRecord();
    setField(r.ip, ip);
    setField(r.trigger_port, port);
    setField(r.mac, mac);
    return r;
}

TEST(UpgradeSelection, SelectedRowsInDeviceListOrderWithoutUpnpRows) {
    const std::vector<tComUnitInfo> devices = {
        device("10.0.0.1", "80", "aa:01"), device("10.0.0.2", "8080", "aa:02"),
        device("10.0.0.3", "80", "NULL"), device("10.0.0.4", "81", "aa:04")};
    GridModel grid(8, 5);
    const char* rows[][2] = {
        {"10.0.0.4", "aa:04"}, {"10.0.0.2", "aa:02"}, {"10.0.0.3", "NULL"}, {"10.0.0.1", "AA:01"}};
    // The rows are filled from 1 in an order that differs from the device list, so the order of
    // the results shows which list it follows.
    for (int row = 1; row <= 4; ++row) {
        grid.setCell(kColIp, row, rows[row - 1][0]);
        grid.setCell(kColMac, row, rows[row - 1][1]);
    }
    // The results follow device order, so .2 comes before .4 even though the grid lists .4 first.
    // Row 4's "AA:01" matches no record because the MAC is compared case-sensitively, and row 3 is
    // a UPnP row.
    const auto targets = SelectedUpgradeTargets(devices, grid, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].ip, "10.0.0.2");
    EXPECT_EQ(targets[0].port, "8080");
    EXPECT_EQ(targets[1].ip, "10.0.0.4");
    EXPECT_EQ(targets[1].port, "81");
    EXPECT_TRUE(SelectedUpgradeTargets(devices, grid, {}).empty());
    // A selection beyond the filled rows gives no targets; it does not fail.
    EXPECT_TRUE(SelectedUpgradeTargets(devices, grid, {{0, 99}}).empty());
}

TEST(UpgradeSelection, OneRowGivesItsRecordUnlessUpnpOrUnknown) {
    const std::vector<tComUnitInfo> devices = {device("10.0.0.1", "80", "aa:01"),
                                               device("10.0.0.2", "8080", "aa:02"),
                                               device("10.0.0.3", "80", "NULL")};
    GridModel grid(8, 5);
    const char* rows[][2] = {{"10.0.0.2", "aa:02"}, {"10.0.0.3", "NULL"}, {"10.0.0.1", "aa:99"}};
    for (int row = 1; row <= 3; ++row) {
        grid.setCell(kColIp, row, rows[row - 1][0]);
        grid.setCell(kColMac, row, rows[row - 1][1]);
    }
    // Row 1 holds .2's MAC, so the target comes back with that record's port, 8080.
    const std::optional<UpgradeTarget> target = RowUpgradeTarget(devices, grid, 1);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->ip, "10.0.0.2");
    EXPECT_EQ(target->port, "8080");
    EXPECT_FALSE(RowUpgradeTarget(devices, grid, 2).has_value()) << "a UPnP row";
    EXPECT_FALSE(RowUpgradeTarget(devices, grid, 3).has_value()) << "no record with that MAC";
    EXPECT_FALSE(RowUpgradeTarget(devices, grid, 9).has_value()) << "past the last row";
}

}  // namespace
}  // namespace nodequest
