/*
 * Tests FinishSearch, which takes the device table a search leaves behind, the sort column, the
 * project type, whether a UPnP search is pending and the current buttons. It sorts the found rows,
 * keeps one blank row when nothing was found, writes the status text and decides the button state.
 * tableWithIps builds the table that each test starts from.
 */
#include "ui/search_outcome.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// A table as a search leaves it: the title row only, or the given IPs in rows 1..n.
DeviceTable tableWithIps(const std::vector<std::string>& ips) {
    DeviceTable table;
    table.reset();
    table.grid.setRowCount(static_cast<int>(ips.size()) + 1);
    for (std::size_t index = 0; index < ips.size(); ++index) {
        table.grid.setCell(kColIp, static_cast<int>(index) + 1, ips[index]);
        // Models are numbered downwards (M3, M2, M1 for three IPs), so model order is the reverse
        // of insertion order.
        table.grid.setCell(kColModel, static_cast<int>(index) + 1, "M" + std::to_string(ips.size() - index));
    }
    return table;
}

TEST(SearchOutcome, EmptySearchKeepsOneBlankRowAndFirmwareButtonDisabled) {
    DeviceTable table = tableWithIps({});
    // With no devices, the one blank row stays at index 1 and remains the current row.
    const SearchOutcome outcome = FinishSearch(table, 0, "ALL", false, SearchButtons());
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(0, 1), "");
    EXPECT_EQ(outcome.statusText, "0 device(s) found!");
    EXPECT_FALSE(outcome.found);
    EXPECT_TRUE(outcome.buttons.searchEnabled);
    EXPECT_EQ(outcome.buttons.searchCaption, "Nodequest");
    EXPECT_FALSE(outcome.buttons.firmwareEnabled);
    EXPECT_TRUE(outcome.buttons.delayEnabled);
    EXPECT_EQ(outcome.currentRow, 1);
}

TEST(SearchOutcome, FoundRowsAreSortedByTheSortColumnAndCounted) {
    DeviceTable table = tableWithIps({"10.0.0.10", "10.0.0.2", "9.1.1.1"});
    const SearchOutcome outcome = FinishSearch(table, kColIp, "ALL", false, SearchButtons());
    EXPECT_EQ(outcome.statusText, "3 device(s) found!");
    EXPECT_EQ(outcome.deviceRows, 3);
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(table.grid.cell(kColIp, 1), "9.1.1.1");
    EXPECT_EQ(table.grid.cell(kColIp, 2), "10.0.0.2");
    EXPECT_EQ(table.grid.cell(kColIp, 3), "10.0.0.10");
    EXPECT_TRUE(outcome.buttons.firmwareEnabled);
    EXPECT_EQ(outcome.currentRow, 1);
}

TEST(SearchOutcome, PendingUpnpSearchKeepsButtonsUnlessTheProjectExcludesIt) {
    struct Case {
        const char* project;
        bool upnp;
        int devices;
        bool searchEnabled;
        bool firmwareEnabled;
    };
    // With a pending UPnP search and project "ALL" or "upnp", the search and firmware buttons stay
    // off and the caption reads "Searching...", whatever the device count. Project "Cam" frees the
    // buttons. found depends only on the device count.
    const Case cases[] = {
        {"ALL", true, 1, false, false}, {"upnp", true, 0, false, false}, {"ALL", false, 1, true, true},
        {"Cam", true, 0, true, true},   {"Cam", false, 0, true, true},   {"Cam", true, 2, true, true},
    };
    for (const auto& c : cases) {
        DeviceTable table = tableWithIps(std::vector<std::string>(c.devices, "10.0.0.1"));
        const SearchOutcome outcome = FinishSearch(table, 0, c.project, c.upnp, SearchButtons());
        EXPECT_EQ(outcome.buttons.searchEnabled, c.searchEnabled) << c.project << c.upnp << c.devices;
        EXPECT_EQ(outcome.buttons.firmwareEnabled, c.firmwareEnabled) << c.project << c.upnp << c.devices;
        EXPECT_EQ(outcome.buttons.searchCaption, c.searchEnabled ? "Nodequest" : "Searching...");
        EXPECT_EQ(outcome.found, c.devices > 0);
    }
}

}  // namespace
}  // namespace nodequest
