#include "discovery/reply_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "discovery/packet_codec.h"

namespace nodequest {
namespace {

// A flag-01 device text with the given ip, mac, project and note; other fields fixed.
std::string deviceText(const std::string& ip, const std::string& mac, const std::string& proj = "IPCAM",
                       const std::string& note = "dhcp;V1.2.3;none") {
    return "Orvantech,01,CAM-100," + proj + ",Door," + ip + ",80,255.255.255.0,192.168.1.1,8.8.8.8," + mac +
           ",dev0," + note + ",1";
}

// Texts laid one after another, each with its NUL, as a decoded payload holds them.
std::string buffer(const std::vector<std::string>& texts) {
    std::string all;
    for (const auto& text : texts) {
        all += text;
        all += '\0';
    }
    return all;
}

int parse(DeviceTable& table, const std::string& data, Log& log) {
    return ParserPlainPkg(data.data(), data.size(), table, log);
}

TEST(ParseReplyText, FillsEveryFieldOfADeviceText) {
    tComUnitInfo record = EmptyRecord();
    Log log;
    ASSERT_EQ(ParseReplyText(deviceText("192.168.1.20", "00:11:22:33:44:55"), record, log), 1);
    const std::vector<std::string> expected = {
        "CAM-100",          "IPCAM",       "Door",     "192.168.1.20",      "80",
        "255.255.255.0",    "192.168.1.1", "8.8.8.8",  "00:11:22:33:44:55", "dev0",
        "dhcp;V1.2.3;none", "1",           "Orvantech"};
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        EXPECT_EQ(recordFieldText(record, i), expected[i]) << kRecordFieldKeys[i];
    }
}

TEST(ParseReplyText, FieldRules) {
    struct Case {
        const char* what;
        std::string text;
        int flag;
        const char* field;
        std::string expected;
    };
    const std::string longFamily(40, 'F');
    const Case cases[] = {
        {"empty name becomes a space, later fields stay",
         "Orvantech,01,M,P,,10.0.0.5,80,255.0.0.0,,,a:b:c:d:e:f", 1, "name", " "},
        {"", "Orvantech,01,M,P,,10.0.0.5,80,255.0.0.0,,,a:b:c:d:e:f", 1, "ip", "10.0.0.5"},
        {"three commas give two spaces", "Orvantech,01,M,P,,10.0.0.5,80,255.0.0.0,,,a:b:c:d:e:f", 1,
         "gateway", " "},
        {"", "Orvantech,01,M,P,,10.0.0.5,80,255.0.0.0,,,a:b:c:d:e:f", 1, "mac", "a:b:c:d:e:f"},
        {"port 70000 dropped, netmask text tried as port and cut to the field",
         "F,01,M,P,N,10.0.0.5,70000,255.0.0.0,1.1.1.1", 1, "trigger_port", "255.0.0"},
        {"", "F,01,M,P,N,10.0.0.5,70000,255.0.0.0,1.1.1.1", 1, "netmask", "1.1.1.1"},
        {"all-ones address refused as ip", "F,01,M,P,N,255.255.255.255,10.0.0.9,80", 1, "ip", "10.0.0.9"},
        {"short and octal-looking forms refused as ip", "F,01,M,P,N,10.1.1,010.0.0.1,10.0.0.9", 1, "ip",
         "10.0.0.9"},
        {"mac needs five colons", "F,01,M,P,N,10.0.0.9,80,255.0.0.0,g,d,0:1:2:3:4,0:1:2:3:4:5", 1, "mac",
         "0:1:2:3:4:5"},
        {"family word kept with the ip", longFamily + ",01,M,P,N,10.0.0.9", 1, "family",
         std::string(31, 'F')},
        {"no ip, no family word", "Acme,01,M", 1, "family", ""},
        {"long token cut to the field", "F,01," + std::string(100, 'm'), 1, "model", std::string(63, 'm')},
        {"line feeds split too", "F,01,M\nP", 1, "proj", "P"},
        {"search text", "Orvantech,00,????", 0, "model", "????"},
        {"no comma", "garbage", -1, "model", ""},
        {"unknown flag", "F,07,M", -1, "model", "M"},
        {"non-numeric flag", "F,xx,M", -1, "model", "M"},
    };
    for (const Case& c : cases) {
        tComUnitInfo record = EmptyRecord();
        Log log;
        EXPECT_EQ(ParseReplyText(c.text, record, log), c.flag) << c.what << ": " << c.text;
        std::size_t index = 0;
        while (std::string(kRecordFieldKeys[index]) != c.field) {
            ++index;
        }
        EXPECT_EQ(recordFieldText(record, index), c.expected) << c.what << ": " << c.text;
    }
}

TEST(ParseReplyText, LogsFlagsItDoesNotKnow) {
    tComUnitInfo record = EmptyRecord();
    Log log;
    ParseReplyText("F,07,M", record, log);
    EXPECT_TRUE(log.contains("flag(07) not implemented.\n"));
    log.clear();
    ParseReplyText("Orvantech,00,????", record, log);
    EXPECT_TRUE(log.entries().empty()) << "another tool's search is ignored silently";
}

TEST(ParserPlainPkg, DuplicatesAreJudgedByIpAndMacTogether) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        int rows;
    };
    const Case cases[] = {
        {"same device twice",
         {deviceText("10.0.0.1", "00:00:00:00:00:01"), deviceText("10.0.0.1", "00:00:00:00:00:01")},
         1},
        {"same ip, other mac",
         {deviceText("10.0.0.1", "00:00:00:00:00:01"), deviceText("10.0.0.1", "00:00:00:00:00:02")},
         2},
        {"same mac, other ip",
         {deviceText("10.0.0.1", "00:00:00:00:00:01"), deviceText("10.0.0.2", "00:00:00:00:00:01")},
         2},
        {"mac compared case-sensitively",
         {deviceText("10.0.0.1", "aa:00:00:00:00:01"), deviceText("10.0.0.1", "AA:00:00:00:00:01")},
         2},
    };
    for (const Case& c : cases) {
        DeviceTable table;
        Log log;
        EXPECT_EQ(parse(table, buffer(c.texts), log), c.rows) << c.what;
        EXPECT_EQ(static_cast<int>(table.devices.size()), c.rows) << c.what;
        EXPECT_EQ(table.nextRow, c.rows + 1) << c.what;
        EXPECT_EQ(table.grid.rowCount(), c.rows + 1) << c.what;
    }
}

TEST(ParserPlainPkg, ThreeTextsFillThreeRowsInBufferOrder) {
    DeviceTable table;
    Log log;
    const std::string data =
        buffer({deviceText("10.0.0.3", "0:0:0:0:0:3"), deviceText("10.0.0.1", "0:0:0:0:0:1"),
                deviceText("10.0.0.2", "0:0:0:0:0:2")});
    ASSERT_EQ(parse(table, data, log), 3);
    const char* expectedIps[] = {"10.0.0.3", "10.0.0.1", "10.0.0.2"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(table.grid.cell(kColIp, row), expectedIps[row - 1]);
        EXPECT_EQ(table.grid.cell(kColModel, row), "CAM-100");
        EXPECT_EQ(table.grid.cell(kColProj, row), "IPCAM");
        EXPECT_EQ(table.grid.cell(kColName, row), "Door");
        EXPECT_EQ(table.grid.cell(kColPort, row), "80");
        EXPECT_EQ(table.grid.cell(kColNetmask, row), "255.255.255.0");
        EXPECT_EQ(table.grid.cell(kColMac, row), "0:0:0:0:0:" + std::to_string(row == 1 ? 3 : row - 1));
    }
    // A second pass of the same answers adds nothing.
    EXPECT_EQ(parse(table, data, log), 0);
    EXPECT_EQ(table.grid.rowCount(), 4);
}

TEST(ParserPlainPkg, FirmwareColumnComesFromTheNote) {
    struct Case {
        const char* note;
        bool written;
        const char* firmware;
    };
    const Case cases[] = {
        {"dhcp;V1.2.3;none", true, "V1.2.3"},
        {"DHCP;V2;abc", true, "V2"},
        {"static;;abc", true, ""},
        {"static;V9", true, "V9"},
        {"eznet", false, ""},
        {"x dhcp;V1;n", true, "p"},
    };
    for (const Case& c : cases) {
        DeviceTable table;
        table.grid.setCell(kColFirmware, 1, "stale");
        Log log;
        ASSERT_EQ(parse(table, buffer({deviceText("10.0.0.1", "0:0:0:0:0:1", "IPCAM", c.note)}), log), 1);
        EXPECT_EQ(table.grid.cell(kColFirmware, 1), c.written ? c.firmware : "stale") << c.note;
    }
}

TEST(ParserPlainPkg, ProjectFilter) {
    struct Case {
        const char* filter;
        const char* proj;
        const char* name;
        bool shown;
    };
    const Case cases[] = {
        {"ALL", "DVR", "x", true},
        {"DVR", "DVR", "x", true},
        {"NVR/VSS", "NVR", "x", true},
        {"NVR/VSS", "VSS", "x", true},
        {"NVR/VSS", "DVR", "x", false},
        {"NVR/VSS", "DVR", "NVR/VSS", true},
        {"IP-Cam", "MegaPixelCamera", "x", true},
        {"IP-Cam", "IP-Cam", "x", true},
        {"IP-Cam", "megapixelcamera", "x", false},
        {"Video-Server", "VideoServer", "x", true},
        {"VDS", "VideoServer", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesProjectFilter(c.proj, c.filter) || MatchesProjectFilter(c.name, c.filter), c.shown)
            << c.filter << " / " << c.proj;
        DeviceTable table;
        table.projectFilter = c.filter;
        Log log;
        const std::string text =
            "F,01,M," + std::string(c.proj) + "," + c.name + ",10.0.0.1,80,255.0.0.0,g,d,0:0:0:0:0:1";
        EXPECT_EQ(parse(table, buffer({text}), log), 1) << "a hidden device still counts as new";
        EXPECT_EQ(table.devices.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(table.nextRow, c.shown ? 2 : 1);
        EXPECT_EQ(table.grid.cell(kColIp, 1), c.shown ? "10.0.0.1" : "");
    }
}

TEST(ParserPlainPkg, WalkStopsAtAnEmptyTextAndAtTheBufferEnd) {
    DeviceTable table;
    Log log;
    std::string data =
        buffer({deviceText("10.0.0.1", "0:0:0:0:0:1"), "", deviceText("10.0.0.2", "0:0:0:0:0:2")});
    EXPECT_EQ(parse(table, data, log), 1) << "texts after an empty one are not read";

    std::string unterminated = deviceText("10.0.0.9", "0:0:0:0:0:9");
    std::vector<char> exact(unterminated.begin(), unterminated.end());  // no NUL anywhere
    EXPECT_EQ(ParserPlainPkg(exact.data(), exact.size(), table, log), 1);
    EXPECT_EQ(fieldText(table.devices.back().ip), "10.0.0.9");
}

TEST(ParserPlainPkg, GarbageNeverStopsOrOverruns) {
    std::mt19937 random(11);
    auto randomBytes = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (auto& byte : bytes) {
            byte = static_cast<char>(random());
        }
        return bytes;
    };
    std::vector<std::string> inputs;
    for (int i = 0; i < 50; ++i) {
        inputs.push_back(randomBytes(random() % 3000));
    }
    inputs.push_back(std::string(65536, 'A'));                              // no NUL at all
    inputs.push_back(std::string(65536, ','));                              // every field empty
    inputs.push_back(deviceText("10.0.0.1", "0:0:0:0:0:1").substr(0, 37));  // a truncated packet
    for (const auto& input : inputs) {
        DeviceTable table;
        Log log;
        const int found = parse(table, input, log);
        EXPECT_GE(found, 0);
        EXPECT_EQ(table.nextRow, static_cast<int>(table.devices.size()) + 1);

        // The same bytes as a payload on the wire.
        std::vector<char> plain(kPacketBufferSize);
        const std::size_t decoded = DecodeDiscoveryPayload(input, plain.data(), plain.size());
        EXPECT_GE(parse(table, std::string(plain.data(), decoded), log), 0);
    }
}

TEST(GetMacFromCString, CountsColons) {
    EXPECT_TRUE(GetMacFromCString("00:11:22:33:44:55"));
    EXPECT_TRUE(GetMacFromCString(":::::"));
    EXPECT_FALSE(GetMacFromCString("00:11:22:33:44"));
    EXPECT_FALSE(GetMacFromCString("00-11-22-33-44-55"));
    EXPECT_FALSE(GetMacFromCString(""));
}

TEST(DeviceTable, ResetEmptiesListAndRowsAndFindsByIpAndMac) {
    DeviceTable table;
    Log log;
    parse(table, buffer({deviceText("10.0.0.1", "0:0:0:0:0:1"), deviceText("10.0.0.1", "0:0:0:0:0:2")}), log);
    const tComUnitInfo* second = table.findRecord("10.0.0.1", "0:0:0:0:0:2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fieldText(second->mac), "0:0:0:0:0:2");
    EXPECT_EQ(table.findRecord("10.0.0.1", "0:0:0:0:0:3"), nullptr);
    table.reset();
    EXPECT_TRUE(table.devices.empty());
    EXPECT_EQ(table.nextRow, 1);
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(kColIp, 1), "");
}

}  // namespace
}  // namespace nodequest
