// UPnP search against simulated cameras on loopback addresses: the search is sent straight to each
// camera's address, the rest (answers, fetches, descriptions, rows) is the real path.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "discovery/http_description_fetcher.h"
#include "discovery/port_forward_engine.h"
#include "discovery/ssdp_device_finder.h"
#include "discovery/ssdp_locations.h"
#include "discovery/upnp_result_step.h"
#include "integration/upnp_sim_fleet.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

class UpnpSearchTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = test::MissingAbility(test::Ability::kLoopbackMulticast);
            !missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }

    std::shared_ptr<SsdpDeviceFinder> finder(std::chrono::milliseconds searchTime = 400ms,
                                             std::chrono::milliseconds fetchTime = 1000ms) {
        SsdpSearchOptions options;
        options.adapterAddresses = {"127.0.0.1"};
        options.destinations = m_fleet.addresses();
        options.port = m_fleet.ssdpPort();
        options.maxWaitSeconds = 1;
        options.searchTime = searchTime;
        return std::make_shared<SsdpDeviceFinder>(options, std::make_shared<HttpDescriptionFetcher>(), m_log,
                                                  fetchTime);
    }

    // One UPnP search and its result step over a grid the device search left as given.
    UpnpRowsOutcome search(const char* project, DeviceTable& table, bool foundFlag) {
        CPortForwardEngine engine(finder());
        EXPECT_EQ(engine.start(), 1);
        auto records = std::async(std::launch::async, [&] { return CollectUpnpRecords(engine); });
        return FinishUpnpSearch(engine, records.get(), project, foundFlag, table);
    }

    static DeviceTable emptySearchGrid() {
        DeviceTable table;
        table.reset();
        table.grid.setRowCount(2);
        return table;
    }

    Log m_log;
    UpnpSimFleet m_fleet{false};
};

TEST_F(UpnpSearchTest, PresentationAddressesAndNamesBecomeRows) {
    m_fleet.add("127.0.0.2", axisCamera("Door", "http://10.0.0.5:8080/"));
    m_fleet.add("127.0.0.3", axisCamera("Gate", "http://10.0.0.6/"));
    m_fleet.add("127.0.0.4", axisCamera("NoSlash", "http://10.0.0.7"));
    m_fleet.add("127.0.0.5", vivotekCamera("FD8134 (Lobby)", "http://10.0.0.8:81/"));
    m_fleet.add("127.0.0.6", otherMakerCamera());

    DeviceTable table = emptySearchGrid();
    const UpnpRowsOutcome outcome = search("ALL", table, false);

    struct Row {
        const char* model;
        const char* name;
        const char* ip;
        const char* port;
    };
    const std::vector<Row> expected = {{"Axis 200 Series", "Door", "10.0.0.5", "8080"},
                                       {"Axis 200 Series", "Gate", "10.0.0.6", "80"},
                                       {"VivoTek 7000 Series", "FD8134 ", "10.0.0.8", "81"}};
    ASSERT_EQ(outcome.deviceCount, 3) << m_log.text();
    ASSERT_EQ(table.grid.rowCount(), 4);
    std::vector<std::string> seen;
    for (int row = 1; row <= 3; ++row) {
        seen.push_back(table.grid.cell(kColName, row));
    }
    for (const Row& want : expected) {
        // Answers arrive in any order; each expected camera has exactly one row.
        const auto at = std::find(seen.begin(), seen.end(), want.name);
        ASSERT_NE(at, seen.end()) << want.name;
        const int row = static_cast<int>(at - seen.begin()) + 1;
        EXPECT_EQ(table.grid.cell(kColModel, row), want.model);
        EXPECT_EQ(table.grid.cell(kColIp, row), want.ip);
        EXPECT_EQ(table.grid.cell(kColPort, row), want.port);
        EXPECT_EQ(table.grid.cell(kColNetmask, row), "NULL");
        EXPECT_EQ(table.grid.cell(kColMac, row), "NULL");
    }
}

TEST_F(UpnpSearchTest, OneCameraAfterEmptySearchFillsRowOne) {
    m_fleet.add("127.0.0.2", axisCamera("Door", "http://10.0.0.5:8080/"));
    DeviceTable table = emptySearchGrid();
    const UpnpRowsOutcome outcome = search("ALL", table, false);
    EXPECT_EQ(DevicesFoundText(outcome.deviceCount), "1 device(s) found!");
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(kColName, 1), "Door");
}

TEST_F(UpnpSearchTest, UpnpProjectLeavesOnlyUpnpRows) {
    m_fleet.add("127.0.0.2", axisCamera("Door", "http://10.0.0.5/"));
    DeviceTable table;
    table.reset();
    table.grid.setRowCount(3);
    table.grid.setCell(kColMac, 1, "00:11:22:33:44:01");
    table.grid.setCell(kColMac, 2, "00:11:22:33:44:02");
    const UpnpRowsOutcome outcome = search("UPNP", table, true);
    EXPECT_EQ(outcome.deviceCount, 1);
    EXPECT_EQ(table.grid.rowCount(), 2);
    EXPECT_EQ(table.grid.cell(kColMac, 1), "NULL");
}

TEST_F(UpnpSearchTest, EveryRootDeviceIsReadWithItsTexts) {
    sim::UpnpSimDevice device = vivotekCamera("IP8364 (Yard & <Gate>)", "/index.html");
    device.icons = {{"image/gif", 16, 16, 8, "/small.gif"}, {"image/gif", 32, 32, 8, "/icon32.gif"}};
    device.childNames = {"Stream 1", "Stream 2"};
    device.upc = "012345678905";
    sim::UpnpSimCamera& camera = m_fleet.add("127.0.0.2", device);
    m_fleet.add("127.0.0.3", otherMakerCamera());

    std::vector<UpnpEntry> entries = finder()->findRootDevices();
    ASSERT_EQ(entries.size(), 2u) << "the finder reads every maker; the engine keeps two";
    const auto vivotek =
        std::find_if(entries.begin(), entries.end(), [](const UpnpEntry& e) { return IsKeptUpnpMaker(e); });
    ASSERT_NE(vivotek, entries.end());
    const std::string origin = "http://127.0.0.2:" + std::to_string(camera.httpPort());
    EXPECT_EQ(vivotek->text(kUpnpPresentationUrl), origin + "/index.html");
    EXPECT_EQ(vivotek->text(kUpnpIconUrl), origin + "/icon32.gif");
    EXPECT_EQ(vivotek->text(kUpnpChildren), "Yes: 2 children");
    EXPECT_EQ(vivotek->text(kUpnpServices), "Yes: One service");
    EXPECT_EQ(vivotek->text(kUpnpUpc), "012345678905");
    EXPECT_EQ(vivotek->text(kUpnpFriendlyName), "IP8364 (Yard & <Gate>)");
    EXPECT_EQ(vivotek->text(kUpnpUniqueDeviceName), "uuid:vivotek-IP8364 (Yard & <Gate>)");
    EXPECT_EQ(camera.descriptionRequests(), 1) << "one fetch per location, however often it answers";
}

TEST_F(UpnpSearchTest, HostileCamerasAreDroppedWithinTheBound) {
    sim::UpnpSimCamera& bait = m_fleet.add("127.0.0.9", axisCamera("Bait", "http://10.0.0.99/"));
    const std::string baitLocation = bait.location();
    m_fleet.add("127.0.0.2", axisCamera("Good", "http://10.0.0.5/"));
    const std::vector<sim::UpnpSimFault> faults = {
        sim::UpnpSimFault::kNoLocation, sim::UpnpSimFault::kForeignLocation, sim::UpnpSimFault::kNotXml,
        sim::UpnpSimFault::kHuge, sim::UpnpSimFault::kSlow};
    int host = 3;
    for (const sim::UpnpSimFault fault : faults) {
        sim::UpnpSimDevice device = axisCamera("Bad" + std::to_string(host), "http://10.0.0.6/");
        device.fault = fault;
        device.foreignLocation = baitLocation;
        m_fleet.add("127.0.0." + std::to_string(host++), device);
    }
    std::vector<std::string> destinations = m_fleet.addresses();
    destinations.erase(destinations.begin());  // the bait is never searched, only pointed at

    SsdpSearchOptions options;
    options.adapterAddresses = {"127.0.0.1"};
    options.destinations = destinations;
    options.port = m_fleet.ssdpPort();
    options.searchTime = 400ms;
    SsdpDeviceFinder hostileFinder(options, std::make_shared<HttpDescriptionFetcher>(), m_log, 800ms);

    const auto started = std::chrono::steady_clock::now();
    const std::vector<UpnpEntry> entries = hostileFinder.findRootDevices();
    const auto elapsed = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(entries.size(), 1u) << m_log.text();
    EXPECT_EQ(entries[0].text(kUpnpDescription), "Good");
    EXPECT_EQ(bait.descriptionRequests(), 0) << "a location on another host is never fetched";
    EXPECT_LT(elapsed, 400ms + 800ms + 1000ms) << "the slow camera holds the search no longer than the bound";
    EXPECT_TRUE(m_log.contains("on another host dropped"));
    EXPECT_TRUE(m_log.contains("without LOCATION dropped"));
    EXPECT_TRUE(m_log.contains("reply too large"));
    EXPECT_TRUE(m_log.contains("is not a device description"));
    EXPECT_TRUE(m_log.contains("no complete reply in time"));
}

TEST_F(UpnpSearchTest, CamerasAnswerRootDeviceAndAllSearchesOnly) {
    sim::UpnpSimCamera& camera = m_fleet.add("127.0.0.2", axisCamera("Door", "http://10.0.0.5/"));
    struct Case {
        const char* target;
        std::size_t answers;
    };
    for (const Case& c :
         {Case{kSsdpRootDevice, 1}, Case{kSsdpAll, 1}, Case{"urn:schemas-upnp-org:device:Printer:1", 0}}) {
        SsdpSearchOptions options;
        options.adapterAddresses = {"127.0.0.1"};
        options.destinations = m_fleet.addresses();
        options.port = m_fleet.ssdpPort();
        options.searchTarget = c.target;
        options.searchTime = 150ms;
        const std::vector<SsdpDatagram> datagrams = CollectSsdpAnswers(options, m_log);
        // The search goes out twice, so a camera answers twice; the locations collapse to one.
        EXPECT_EQ(DescriptionLocations(datagrams, 8, m_log).size(), c.answers) << c.target;
        for (const SsdpDatagram& datagram : datagrams) {
            EXPECT_EQ(datagram.sourceIp, "127.0.0.2");
            const std::optional<SsdpAnswer> answer = ParseSsdpAnswer(datagram.text);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->location, camera.location());
        }
    }
}

TEST_F(UpnpSearchTest, NothingAnsweringEndsWithEmptyList) {
    SsdpSearchOptions options;
    options.adapterAddresses = {"127.0.0.1"};
    options.destinations = {"127.0.0.2"};
    options.port = 9;  // discard: nobody answers
    options.searchTime = 200ms;
    SsdpDeviceFinder silent(options, std::make_shared<HttpDescriptionFetcher>(), m_log, 200ms);
    EXPECT_TRUE(silent.findRootDevices().empty());
}

}  // namespace
}  // namespace nodequest
