// Broadcast searches across network namespaces: a tool host with adapters on two subnets, a fleet on each.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <set>

#include "netns/topology.h"
#include "platform/ipv4.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "ui/device_problems.h"
#include "ui/search_problems.h"
#include "ui/search_run.h"

namespace nodequest {
namespace {

using testing::RunInNamespace;

// Twenty-five devices on each subnet give 50 rows over all adapters.
constexpr int kDevicesPerSubnet = 25;

class SearchAcrossSubnets : public testing::TopologyTest<kDevicesPerSubnet> {
  protected:
    void startFleets(const testing::TopologyNames& names) override {
        RunInNamespace(names.subnet1Devices, [&] { ASSERT_TRUE(subnet1.start()); });
        RunInNamespace(names.subnet2Devices, [&] { ASSERT_TRUE(subnet2.start()); });
    }

    // Takes the request by value and fills its adapters inside the tool namespace, so it lists the
    // tool's interfaces and not the test host's.
    SearchResult searchFromTool(SearchRequest request) {
        SearchResult result;
        RunInNamespace(names().tool, [&] {
            EnumerateAdapters(QueryPlatformAdapters(), request.adapters, log);
            result = RunSearch(request, log);
        });
        return result;
    }

    static std::set<std::string> ipsOf(const sim::Fleet& fleet) {
        std::set<std::string> ips;
        for (const auto& device : fleet.devices) {
            ips.insert(std::string(fieldText(device.record.ip)));
        }
        return ips;
    }

    // Row 0 is the header; a search that found nothing yields an empty multiset, and repeated
    // addresses stay countable.
    static std::multiset<std::string> rowIps(const SearchResult& result) {
        std::multiset<std::string> ips;
        for (int row = 1; row < result.table.grid.rowCount() && result.outcome.found; ++row) {
            ips.insert(result.table.grid.cell(kColIp, row));
        }
        return ips;
    }

    sim::Fleet fleet1 = sim::GenerateFleet(kDevicesPerSubnet, "10.31.1.100", "", 0);
    sim::Fleet fleet2 = sim::GenerateFleet(kDevicesPerSubnet, "10.31.2.100", "", 1000);
    Log subnet1Log;
    Log subnet2Log;
    Log log;
    sim::DiscoveryResponder subnet1{fleet1, sim::ResponderOptions{}, subnet1Log};
    sim::DiscoveryResponder subnet2{fleet2, sim::ResponderOptions{}, subnet2Log};
};

TEST_F(SearchAcrossSubnets, AllAdaptersFindEveryDeviceOfBothSubnetsExactlyOnceSorted) {
    SearchRequest request;
    request.delay = DelayTime::kShort;
    request.sortColumn = kColIp;
    request.adapterIndex = 3;  // "All NetCard" after the three addresses
    const SearchResult result = searchFromTool(request);
    EXPECT_EQ(result.method, SearchMethod::kMultiAdapter);
    std::set<std::string> expected = ipsOf(fleet1);
    expected.merge(ipsOf(fleet2));
    const auto rows = rowIps(result);
    // 50 rows, even though the first subnet is reached through two addresses: each device appears
    // once.
    EXPECT_EQ(rows.size(), 50u);
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), expected);
    EXPECT_EQ(result.outcome.statusText, "50 device(s) found!");
    const GridModel& grid = result.table.grid;
    // ntohl turns each parsed address into host order, so rows are compared as numbers rather than
    // as text.
    for (int row = 2; row < grid.rowCount(); ++row) {
        EXPECT_LT(ntohl(*ParseDottedAddress(grid.cell(kColIp, row - 1))),
                  ntohl(*ParseDottedAddress(grid.cell(kColIp, row))))
            << row;
    }
    EXPECT_TRUE(log.contains("Multi NetCard[3]\n"));
    // Each subnet's responder logs the search as coming from the tool's address on that subnet.
    EXPECT_TRUE(subnet1Log.contains("flag 00 search from 10.31.1.1"));
    EXPECT_TRUE(subnet2Log.contains("flag 00 search from 10.31.2.1"));
}

TEST_F(SearchAcrossSubnets, OneAdapterFindsExactlyItsSubnetsDevices) {
    const struct {
        const char* adapter;
        const sim::Fleet& fleet;
    } cases[] = {{"10.31.1.1", fleet1}, {"10.31.1.2", fleet1}, {"10.31.2.1", fleet2}};
    for (const auto& c : cases) {
        SearchRequest request;
        request.delay = DelayTime::kShort;
        // With index -1 the adapter is chosen by its address text.
        request.adapterIndex = -1;
        request.adapterText = c.adapter;
        const SearchResult result = searchFromTool(request);
        EXPECT_EQ(result.method, SearchMethod::kSingleAdapter);
        const auto rows = rowIps(result);
        EXPECT_EQ(rows.size(), c.fleet.devices.size()) << c.adapter;
        EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), ipsOf(c.fleet)) << c.adapter;
        EXPECT_EQ(result.counts.first, kDevicesPerSubnet) << c.adapter;
        EXPECT_EQ(result.counts.second, kDevicesPerSubnet) << c.adapter;
    }
}

TEST_F(SearchAcrossSubnets, UdpRelaySendsAFlag02PacketToTheRelayAddressOnly) {
    SearchRequest request;
    request.relaySelected = true;
    request.relayProtocol = "UDP";
    // The relay address lies inside the second fleet.
    request.relayAddress = "10.31.2.105";
    request.delay = DelayTime::kShort;
    request.adapterIndex = -1;
    request.adapterText = "10.31.2.1";
    const SearchResult result = searchFromTool(request);
    EXPECT_TRUE(result.throughRelay);
    EXPECT_TRUE(subnet2Log.contains("flag 02 search from 10.31.2.1"));
    // The first subnet's responder must log no search at all.
    EXPECT_FALSE(subnet1Log.contains("search from"));
    EXPECT_EQ(result.table.devices.size(), fleet2.devices.size());
}

// Only the first subnet's devices answer: the adapter on the second subnet stays silent while the others
// hear them.
class SearchWithSilentSubnet : public testing::TopologyTest<kDevicesPerSubnet> {
  protected:
    void startFleets(const testing::TopologyNames& names) override {
        RunInNamespace(names.subnet1Devices, [&] { ASSERT_TRUE(subnet1.start()); });
    }

    sim::Fleet fleet1 = sim::GenerateFleet(kDevicesPerSubnet, "10.31.1.100", "", 0);
    Log subnet1Log;
    Log log;
    sim::DiscoveryResponder subnet1{fleet1, sim::ResponderOptions{}, subnet1Log};
};

TEST_F(SearchWithSilentSubnet, AllAdaptersSearchNamesTheAdapterThatGotNoAnswer) {
    SearchProblems problems;
    std::size_t found = 0;
    RunInNamespace(names().tool, [&] {
        SearchRequest request;
        request.delay = DelayTime::kShort;
        const AdapterQuery query = QueryPlatformAdapters();
        EnumerateAdapters(query, request.adapters, log);
        // Selects all adapters, so the silent adapter takes part in the search.
        request.adapterIndex = request.adapters.count();
        const SearchResult result = RunSearch(request, log);
        found = result.table.devices.size();
        // The diagnosis compares the adapters searched with the host's addresses and the result.
        problems = DiagnoseSearch(result, {request.adapters.addresses()}, HostAddresses(query));
    });
    EXPECT_EQ(found, fleet1.devices.size());
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 tests that the problem text starts with this sentence.
    EXPECT_EQ(problems[0].text.rfind("The adapter 10.31.2.1 got no answer while others did", 0), 0u)
        << problems[0].text;
}

}  // namespace
}  // namespace nodequest
