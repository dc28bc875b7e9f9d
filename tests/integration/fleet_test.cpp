// The simulated fleet's file, request and page handling, without sockets.
#include "sim/fleet.h"

#include <gtest/gtest.h>

#include "discovery/relay_page.h"
#include "sim/fleet_generator.h"
#include "sim/relay_page_html.h"
#include "sim/request_flag.h"

namespace nodequest::sim {
namespace {

TEST(Fleet, FileGivesRecordsAddressesAndCredentials) {
    Fleet fleet;
    std::string error;
    ASSERT_TRUE(LoadFleet(R"({"family": "Acme", "devices": [
        {"model": "Cam", "ip": "10.0.0.7", "mac": "00:11:22:33:44:55", "address": "10.9.9.9",
         "credentials": {"user": "root", "password": "pw"}},
        {"model": "Nvr", "ip": "10.0.0.8"}]})",
                          fleet, error))
        << error;
    ASSERT_EQ(fleet.devices.size(), 2u);
    EXPECT_EQ(fleet.family.text(), "Acme");
    EXPECT_EQ(fleet.devices[0].address, "10.9.9.9");
    EXPECT_EQ(fleet.devices[0].user, "root");
    EXPECT_EQ(fleet.devices[0].password, "pw");
    EXPECT_EQ(fleet.devices[1].address, "10.0.0.8");
    EXPECT_EQ(fleet.devices[1].user, "Admin");
    EXPECT_EQ(fieldText(fleet.devices[1].record.model), "Nvr");
}

TEST(Fleet, BrokenFilesAreRefusedWithAReason) {
    const char* cases[] = {
        "",
        "{",
        "[]",
        R"({"devices": 3})",
        R"({"devices": [1]})",
        R"({"devices": [{"ip": 7}]})",
        R"({"devices": [], "cameras": [{"manufacturer": "AXIS"}]})",
        R"({"devices": [], "cameras": [5]})",
    };
    for (const char* text : cases) {
        Fleet fleet;
        std::string error;
        EXPECT_FALSE(LoadFleet(text, fleet, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    Fleet fleet;
    std::string error;
    EXPECT_FALSE(LoadFleetFile("/nonexistent/fleet.json", fleet, error));
}

TEST(Fleet, CamerasTakeTheirTextsAndDefaults) {
    Fleet fleet;
    std::string error;
    ASSERT_TRUE(LoadFleet(R"json({"devices": [], "cameras": [
        {"address": "10.0.0.5", "httpPort": "not a number", "manufacturer": "AXIS", "children": ["a", 3, "b"],
         "icons": [{"mimeType": "image/gif", "width": 32, "height": 32, "depth": 8, "url": "/i.gif"}, 4,
                   {"width": "wide"}]},
        {"address": "10.0.0.6", "httpPort": 8080, "friendlyName": "FD8134 (Lobby)", "services": []}]})json",
                          fleet, error))
        << error;
    ASSERT_EQ(fleet.cameras.size(), 2u);
    EXPECT_EQ(fleet.cameras[0].httpPort, 0) << "a port that is no number leaves the choice to the system";
    EXPECT_EQ(fleet.cameras[0].device.presentationUrl, "http://10.0.0.5/");
    EXPECT_EQ(fleet.cameras[0].device.childNames, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(fleet.cameras[0].device.icons.size(), 2u);
    EXPECT_EQ(fleet.cameras[0].device.icons[0].url, "/i.gif");
    EXPECT_EQ(fleet.cameras[0].device.icons[1].width, 32) << "a width that is no number keeps the default";
    EXPECT_EQ(fleet.cameras[1].httpPort, 8080);
    EXPECT_EQ(fleet.cameras[1].device.friendlyName, "FD8134 (Lobby)");
    EXPECT_TRUE(fleet.cameras[1].device.serviceTypes.empty());
    EXPECT_NE(fleet.cameras[0].device.udn, fleet.cameras[1].device.udn);
}

TEST(Fleet, RequestFlagReadsSearchesAndRejectsForeignDatagrams) {
    Log quiet;
    std::string search;
    BuildDiscoveryPacket(kFlagSearch, nullptr, search, FamilyWord(), quiet);
    std::string relayed;
    BuildDiscoveryPacket(kFlagRelayedSearch, nullptr, relayed, FamilyWord(), quiet);
    EXPECT_EQ(RequestFlag(search), kFlagSearch);
    EXPECT_EQ(RequestFlag(relayed), kFlagRelayedSearch);
    for (const std::string& junk : {std::string(), std::string("hello"), std::string(5000, '/'),
                                    EncodeBase64("Orvantech,x1,"), EncodeBase64("no comma")}) {
        EXPECT_FALSE(RequestFlag(junk).has_value()) << junk.substr(0, 20);
    }
}

TEST(Fleet, RelayPageReadsBackAsTheFleetsRows) {
    const Fleet fleet = GenerateFleet(3, "10.1.2.3");
    PageLines lines = RelayPageLines(RelayPageHtml(fleet));
    CleanHtml(lines);
    DeviceTable table;
    table.reset();
    PhaseItem(lines, table);
    ASSERT_EQ(table.devices.size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        for (const std::size_t field : {0u, 1u, 2u, 3u, 4u, 5u, 8u}) {
            EXPECT_EQ(recordFieldText(table.devices[index], field),
                      recordFieldText(fleet.devices[index].record, field));
        }
    }
    EXPECT_TRUE(RelayPageLines(RelayPageHtml(Fleet())).empty());
}

}  // namespace
}  // namespace nodequest::sim
