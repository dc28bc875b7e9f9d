/*
 * Checks RecordsOfRow, which returns, in list order, the device records whose ip and mac equal a
 * grid row's text in columns 3 and 6. Also checks IsUpnpRow, which marks a row by the text "NULL"
 * in column 6.
 */
#include "ui/grid_lookup.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Starts from EmptyRecord so that only ip, mac and name differ between the test devices.
tComUnitInfo device(const char* ip, const char* mac, const char* name) {
    tComUnitInfo r = EmptyRecord();
    setField(r.ip, ip);
    setField(r.mac, mac);
    setField(r.name, name);
    return r;
}

TEST(GridLookup, MatchesIpAndMacExactly) {
    const std::vector<tComUnitInfo> devices = {
        device("10.0.0.1", "aa:bb", "one"), device("10.0.0.1", "AA:BB", "two"),
        device("10.0.0.10", "aa:bb", "three"), device("10.0.0.1", "aa:bb", "four")};
    GridModel grid(8, 3);
    grid.setCell(3, 1, "10.0.0.1");
    grid.setCell(6, 1, "aa:bb");
    const auto found = RecordsOfRow(devices, grid, 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(fieldText(found[0]->name), "one");
    EXPECT_EQ(fieldText(found[1]->name), "four");
    // Row 2 has blank cells and row 99 lies past the grid's three rows; both yield nothing.
    EXPECT_TRUE(RecordsOfRow(devices, grid, 2).empty());
    EXPECT_TRUE(RecordsOfRow(devices, grid, 99).empty());
}

TEST(GridLookup, UpnpRowsCarryNullMac) {
    GridModel grid(8, 3);
    grid.setCell(6, 1, "NULL");
    grid.setCell(6, 2, "00:11");
    EXPECT_TRUE(IsUpnpRow(grid, 1));
    EXPECT_FALSE(IsUpnpRow(grid, 2));
}

}  // namespace
}  // namespace nodequest
