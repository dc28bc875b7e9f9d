#include "netconfig/setup_answers.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodequest {
namespace {

const std::string kMac = "00:11:22:33:44:55";
const std::string kOtherMac = "00:11:22:33:44:66";

std::string deviceText(const std::string& ip, const std::string& mac, const std::string& name = "Door",
                       const std::string& proj = "IPCAM") {
    return "Orvantech,01,CAM," + proj + "," + name + "," + ip + ",80,255.255.255.0,192.168.1.1,8.8.8.8," +
           mac + ",d1,static;V2.0;n2,1";
}

// A table listing the target (192.168.1.20) and another device (192.168.1.30), in that order.
DeviceTable listed(const std::string& projectFilter = "ALL") {
    DeviceTable table;
    Log log;
    for (const std::string& text :
         {deviceText("192.168.1.20", kMac), deviceText("192.168.1.30", kOtherMac)}) {
        ParserPlainPkg(text.c_str(), text.size() + 1, table, log);
    }
    table.projectFilter = projectFilter;
    return table;
}

void take(DeviceTable& table, const std::string& text) {
    Log log;
    TakeSetupAnswer(text.c_str(), text.size() + 1, {"192.168.1.20", kMac}, table, log);
}

TEST(TakeSetupAnswer, TheTargetsAnswerMovesItsRowInPlace) {
    DeviceTable table = listed();
    take(table, deviceText("192.168.1.77", kMac));
    ASSERT_EQ(table.devices.size(), 2u) << "the device moved, no second device appeared";
    EXPECT_EQ(table.grid.rowCount(), 3);
    EXPECT_EQ(table.nextRow, 3);
    EXPECT_EQ(table.grid.cell(kColIp, 1), "192.168.1.77");
    EXPECT_EQ(table.grid.cell(kColFirmware, 1), "V2.0");
    EXPECT_EQ(fieldText(table.devices[0].ip), "192.168.1.77");
    EXPECT_EQ(fieldText(table.devices[0].note), "static;V2.0;n2") << "the whole record is the answer's";
    EXPECT_EQ(table.grid.cell(kColIp, 2), "192.168.1.30");
    EXPECT_EQ(table.findRecord("192.168.1.20", kMac), nullptr);
}

TEST(TakeSetupAnswer, FindsTheRowWhereverTheGridHasSortedIt) {
    DeviceTable table = listed();
    // The rows swapped, as a sort leaves them.
    for (int column = kColModel; column <= kColFirmware; ++column) {
        const std::string first = table.grid.cell(column, 1);
        table.grid.setCell(column, 1, table.grid.cell(column, 2));
        table.grid.setCell(column, 2, first);
    }
    take(table, deviceText("192.168.1.77", kMac));
    EXPECT_EQ(table.grid.cell(kColIp, 2), "192.168.1.77");
    EXPECT_EQ(table.grid.cell(kColIp, 1), "192.168.1.30");
}

TEST(TakeSetupAnswer, OtherTextsAreReadAsSearchAnswers) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t devices;
        int rows;
        const char* ipOfRow1;
    };
    const Case cases[] = {
        {"a refusal from the target", deviceText("192.168.1.20", kMac, "ErrorIDPW"), 2, 3, "192.168.1.20"},
        {"a device not yet listed", deviceText("192.168.1.40", "00:11:22:33:44:77"), 3, 4, "192.168.1.20"},
        {"another listed device moved", deviceText("192.168.1.41", kOtherMac), 3, 4, "192.168.1.20"},
        {"no device text", "Orvantech,07,x", 2, 3, "192.168.1.20"},
    };
    for (const Case& c : cases) {
        DeviceTable table = listed();
        take(table, c.text);
        EXPECT_EQ(table.devices.size(), c.devices) << c.what;
        EXPECT_EQ(table.grid.rowCount(), c.rows) << c.what;
        EXPECT_EQ(table.grid.cell(kColIp, 1), c.ipOfRow1) << c.what;
    }
}

TEST(TakeSetupAnswer, ATargetListedButNotShownMovesInTheListOnly) {
    DeviceTable table;
    Log log;
    table.devices.push_back(EmptyRecord());
    ParseReplyText(deviceText("192.168.1.20", kMac), table.devices[0], log);
    take(table, deviceText("192.168.1.77", kMac));
    ASSERT_EQ(table.devices.size(), 1u);
    EXPECT_EQ(fieldText(table.devices[0].ip), "192.168.1.77");
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(kColIp, 0), "") << "the title row is left alone";
    EXPECT_EQ(table.grid.cell(kColIp, 1), "");
}

}  // namespace
}  // namespace nodequest
