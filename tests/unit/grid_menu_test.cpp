/*
 * Checks GridMenuRules, which turns the device list, the grid, the current row, the number of
 * selected rows, a message catalogue, a flag and a caption into the visible and enabled states of
 * the grid's context menu. The current row's record is found by the ip and mac in columns 3 and 6.
 * That record, the project in column 1 and the netmask in column 5 decide the maintenance items.
 * The flag shows the get-config item, the last argument becomes its caption, and export stays
 * visible in every case tested.
 */
#include "ui/grid_menu.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Fills the four fields the menu rules read; the rest keep EmptyRecord's values.
tComUnitInfo record(const char* name, const char* proj, const char* ip, const char* mac) {
    tComUnitInfo r = EmptyRecord();
    setField(r.name, name);
    setField(r.proj, proj);
    setField(r.ip, ip);
    setField(r.mac, mac);
    return r;
}

// Places the record's project, ip and mac and the given netmask in row 1, so the menu rules can
// find the record again from that row.
GridModel gridFor(const tComUnitInfo& r, const char* netmask) {
    GridModel grid(8, 2);
    grid.setCell(1, 1, fieldText(r.proj));
    grid.setCell(3, 1, fieldText(r.ip));
    grid.setCell(5, 1, netmask);
    grid.setCell(6, 1, fieldText(r.mac));
    return grid;
}

TEST(GridMenu, MaintenanceItemsFollowTheDeviceType) {
    // One expected outcome per device; upgrade stands for software upgrade, config upload and
    // factory default together, which the loop checks as one.
    struct Case {
        const char* name;
        const char* proj;
        const char* mac;
        const char* netmask;
        bool upgrade;
        bool restart;
        bool networkSetup;
        bool cameraCommands = false;
    };
    // "Lobby DVR" with project "X" still gets restart, so more than the project decides. A "NULL"
    // netmask turns network setup off while upgrade stays, and only the ONVIF row shows camera
    // commands.
    const Case cases[] = {
        {"Cam", "IP-Cam", "00:11", "255.0.0.0", true, true, true},
        {"Lobby DVR", "X", "00:11", "255.0.0.0", false, true, true},
        {"Box", "NVR/VSS", "00:11", "255.0.0.0", false, true, true},
        {"Door", "VDS", "00:11", "255.0.0.0", false, false, true},
        {"Rig", "TESTER", "00:11", "255.0.0.0", false, false, true},
        {"Axis", "UPNP", "NULL", "NULL", false, false, false},
        {"Half-set cam", "IP-Cam", "00:11", "NULL", true, true, false},
        {"Any maker", "ONVIF", "NULL", "NULL", false, false, false, true},
    };
    const MessageCatalogue texts;
    for (const Case& c : cases) {
        const auto r = record(c.name, c.proj, "10.0.0.9", c.mac);
        // Current row 1 and one selected row; the false flag and empty caption keep the get-config
        // item out of these cases.
        const auto menu = GridMenuRules({r}, gridFor(r, c.netmask), 1, 1, texts, false, "");
        EXPECT_EQ(menu.softwareUpgradeVisible, c.upgrade) << c.name;
        EXPECT_EQ(menu.configUploadVisible, c.upgrade) << c.name;
        EXPECT_EQ(menu.factoryDefaultVisible, c.upgrade) << c.name;
        EXPECT_EQ(menu.restartVisible, c.restart) << c.name;
        EXPECT_EQ(menu.networkSetupEnabled, c.networkSetup) << c.name;
        EXPECT_EQ(menu.cameraCommandsVisible, c.cameraCommands) << c.name;
        EXPECT_TRUE(menu.exportVisible);
    }
}

TEST(GridMenu, RowWithoutMatchingRecordShowsNoMaintenance) {
    const auto r = record("Cam", "IP-Cam", "10.0.0.9", "00:11");
    auto grid = gridFor(r, "255.0.0.0");
    // Changing the mac breaks the ip-and-mac match, so the row has no record and no maintenance
    // item shows.
    grid.setCell(6, 1, "00:12");
    const auto menu = GridMenuRules({r}, grid, 1, 1, MessageCatalogue(), false, "");
    EXPECT_FALSE(menu.softwareUpgradeVisible);
    EXPECT_FALSE(menu.restartVisible);
}

TEST(GridMenu, SelectionSizeAndCommandFile) {
    const auto r = record("Cam", "IP-Cam", "10.0.0.9", "00:11");
    const MessageCatalogue texts;
    // With one row selected, browse and info are enabled; with two, both turn off and the network
    // item switches to its batch caption.
    const auto single = GridMenuRules({r}, gridFor(r, "255.0.0.0"), 1, 1, texts, false, "Query");
    EXPECT_EQ(single.networkSetupCaption, "Network Setup");
    EXPECT_TRUE(single.browseEnabled);
    EXPECT_TRUE(single.infoEnabled);
    EXPECT_FALSE(single.getConfigVisible);
    // The true flag makes the get-config item visible, captioned with the last argument.
    const auto two = GridMenuRules({r}, gridFor(r, "255.0.0.0"), 1, 2, texts, true, "Query");
    EXPECT_EQ(two.networkSetupCaption, "Batch Network Setup");
    EXPECT_FALSE(two.browseEnabled);
    EXPECT_FALSE(two.infoEnabled);
    EXPECT_TRUE(two.getConfigVisible);
    EXPECT_EQ(two.getConfigCaption, "Query");
}

TEST(GridMenu, NothingToActOnDisablesTheDeviceItems) {
    const auto r = record("Cam", "IP-Cam", "10.0.0.9", "00:11");
    struct Case {
        const char* name;
        std::vector<tComUnitInfo> devices;
        GridModel grid;
        int currentRow;
        std::size_t selectedCount;
    };
    // An empty device list, and a current row of 0 with nothing selected, both leave nothing to
    // act on: device items go off, and get-config shows but stays disabled.
    const Case cases[] = {
        {"empty grid", {}, GridModel(8, 2), 1, 1},
        {"nothing selected", {r}, gridFor(r, "255.0.0.0"), 0, 0},
    };
    for (const Case& c : cases) {
        const auto menu = GridMenuRules(c.devices, c.grid, c.currentRow, c.selectedCount, MessageCatalogue(),
                                        true, "Query");
        EXPECT_FALSE(menu.infoEnabled) << c.name;
        EXPECT_FALSE(menu.browseEnabled) << c.name;
        EXPECT_FALSE(menu.networkSetupEnabled) << c.name;
        EXPECT_FALSE(menu.softwareUpgradeVisible || menu.configUploadVisible || menu.restartVisible ||
                     menu.factoryDefaultVisible)
            << c.name;
        EXPECT_TRUE(menu.getConfigVisible) << c.name;
        EXPECT_FALSE(menu.getConfigEnabled) << c.name;
        EXPECT_TRUE(menu.exportVisible) << c.name;
    }
    // By contrast, with a found record and one selected row, get-config is enabled.
    EXPECT_TRUE(GridMenuRules({r}, gridFor(r, "255.0.0.0"), 1, 1, MessageCatalogue(), true, "Query")
                    .getConfigEnabled);
}

}  // namespace
}  // namespace nodequest
