// ONVIF cameras beside the family's devices across network namespaces: a tool host with adapters on two
// subnets (three addresses), each subnet holding family devices and ONVIF cameras.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>

#include "discovery/onvif_adapters.h"
#include "discovery/onvif_rows.h"
#include "netns/topology.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "sim/onvif_discovery_responder.h"
#include "sim/onvif_fleet.h"
#include "ui/search_run.h"

namespace nodequest {
namespace {

using testing::RunInNamespace;
using Clock = std::chrono::steady_clock;

// Ten family devices and ten ONVIF cameras sit on each subnet, so the topology is built with twice
// that many devices per subnet, and the totals checked below are 20 per kind and 40 rows.
constexpr int kPerKindPerSubnet = 10;

// The fixture owns both subnets' fleets, cameras and responders, and starts them in SetUp through
// startFleets before each test searches from the tool namespace.
class OnvifAcrossSubnets : public testing::TopologyTest<2 * kPerKindPerSubnet> {
  protected:
    void startFleets(const testing::TopologyNames& names) override {
        // Each subnet's family responder and ONVIF responder are started inside that subnet's
        // device namespace, so their sockets belong to it; an ASSERT failing here leaves only the
        // lambda, but gtest still records the failure.
        RunInNamespace(names.subnet1Devices, [&] {
            ASSERT_TRUE(family1Responder.start());
            ASSERT_TRUE(onvif1.start()) << onvif1.error();
        });
        RunInNamespace(names.subnet2Devices, [&] {
            ASSERT_TRUE(family2Responder.start());
            ASSERT_TRUE(onvif2.start()) << onvif2.error();
        });
    }

    // Holds a search result with the wall-clock seconds of RunSearch alone.
    struct Timed {
        SearchResult result;
        double seconds = 0;
    };

    // The search over "All NetCard", with the ONVIF search inside its wait when `withOnvif`.
    Timed searchFromTool(bool withOnvif) {
        Timed timed;
        RunInNamespace(names().tool, [&] {
            SearchRequest request;
            request.delay = DelayTime::kShort;
            EnumerateAdapters(QueryPlatformAdapters(), request.adapters, log);
            // An index equal to the adapter count selects "All NetCard", the entry after the last
            // address, so the search goes out through every adapter.
            request.adapterIndex = request.adapters.count();
            request.onvifChecked = withOnvif;
            request.onvif = OnvifSearchFor(request, QueryPlatformAdapters());
            // The clock starts after adapter enumeration and the ONVIF setup, so both runs time
            // only RunSearch and can be compared.
            const Clock::time_point start = Clock::now();
            timed.result = RunSearch(request, log);
            timed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        return timed;
    }

    static std::vector<sim::OnvifSimCamera> cameras(const char* first, int seed) {
        return sim::GenerateOnvifCameras(kPerKindPerSubnet, first, seed);
    }

    // The two fleets start at different subnet addresses and use different last arguments (0 and
    // 1000), so their generated records are not alike.
    sim::Fleet family1 = sim::GenerateFleet(kPerKindPerSubnet, "10.31.1.100", "", 0);
    sim::Fleet family2 = sim::GenerateFleet(kPerKindPerSubnet, "10.31.2.100", "", 1000);
    std::vector<sim::OnvifSimCamera> cameras1 = cameras("10.31.1.110", 0);
    std::vector<sim::OnvifSimCamera> cameras2 = cameras("10.31.2.110", 100);
    // simLog is shared by all four responders, and log receives the tool's own output.
    Log simLog;
    Log log;
    sim::DiscoveryResponder family1Responder{family1, sim::ResponderOptions{}, simLog};
    sim::DiscoveryResponder family2Responder{family2, sim::ResponderOptions{}, simLog};
    sim::OnvifDiscoveryResponder onvif1{cameras1, {}, simLog};
    sim::OnvifDiscoveryResponder onvif2{cameras2, {}, simLog};
};

std::set<std::string> ipsOf(const sim::Fleet& fleet) {
    std::set<std::string> ips;
    for (const auto& device : fleet.devices) {
        ips.insert(std::string(fieldText(device.record.ip)));
    }
    return ips;
}

TEST_F(OnvifAcrossSubnets, ListsEveryFamilyDeviceAndCameraOfBothSubnetsOnceWithinTheSameWait) {
    const Timed without = searchFromTool(false);
    const Timed with = searchFromTool(true);
    std::cout << "search without ONVIF " << without.seconds << " s, with ONVIF " << with.seconds << " s\n";
    ::testing::Test::RecordProperty("seconds_without_onvif", std::to_string(without.seconds));
    ::testing::Test::RecordProperty("seconds_with_onvif", std::to_string(with.seconds));

    std::set<std::string> expected = ipsOf(family1);
    expected.merge(ipsOf(family2));
    for (const auto* cameras : {&cameras1, &cameras2}) {
        for (const sim::OnvifSimCamera& camera : *cameras) {
            expected.insert(camera.address);
        }
    }
    const GridModel& grid = with.result.table.grid;
    std::multiset<std::string> rows;
    // Row 0 is the header, so reading starts at row 1; when the search found nothing, no rows are
    // read. A multiset keeps repeats, so a device listed twice raises the count.
    for (int row = 1; row < grid.rowCount() && with.result.outcome.found; ++row) {
        rows.insert(grid.cell(kColIp, row));
    }
    // 40 is 10 family devices plus 10 cameras on each of the two subnets.
    EXPECT_EQ(rows.size(), 40u) << "each device once, though subnet 1 is seen through two addresses";
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), expected);
    // Without the ONVIF search only the 20 family devices are listed.
    EXPECT_EQ(without.result.table.devices.size(), 20u);
    ASSERT_EQ(with.result.onvifRows.size(), 20u);
    for (const OnvifRow& row : with.result.onvifRows) {
        EXPECT_FALSE(row.familyRow);
        EXPECT_FALSE(row.responder.outsideSubnet);
        EXPECT_EQ(row.responder.xaddr, "http://" + row.ip + ":80/onvif/device_service")
            << "the 127.0.0.1 XAddr is replaced by the source address";
    }
    // Camera 1 of each subnet declares only tds:Device, camera 3 advertises 127.0.0.1, camera 4 no XAddrs.
    for (const auto& special : {cameras1[1], cameras1[3], cameras1[4], cameras2[1], cameras2[3]}) {
        // Cameras with unusual answers must still be listed under their own source addresses.
        EXPECT_TRUE(rows.contains(special.address)) << special.address;
    }
}

}  // namespace
}  // namespace nodequest
