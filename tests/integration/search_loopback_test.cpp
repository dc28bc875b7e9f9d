// Whole searches against the simulated fleet, in-process, over loopback addresses only.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "discovery/multi_adapter_search.h"
#include "integration/loopback_helpers.h"
#include "platform/datagram_socket.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "support/test_system.h"
#include "ui/search_run.h"

namespace nodequest {
namespace {

using testing::NextLoopbackAddress;
using testing::SecondsTaken;

class LoopbackSearch : public ::testing::Test {
  protected:
    void SetUp() override { fleet = sim::GenerateFleet(12, "10.20.0.50"); }

    // Starts the fleet answering discovery searches on its loopback address.
    void startResponder() {
        responder =
            std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{simAddress}, simLog);
        ASSERT_TRUE(responder->start());
    }

    // A single-adapter search from the tool's loopback address; relayed (flag 02) or broadcast (flag 00)
    // with the broadcast destination pointed at the fleet.
    SearchRequest singleAdapterRequest(bool relayed) const {
        SearchRequest request;
        request.relaySelected = relayed;
        request.relayProtocol = "UDP";
        request.relayAddress = simAddress;
        request.adapterIndex = -1;
        request.adapterText = toolAddress;
        request.delay = DelayTime::kShort;
        request.endpoints.broadcastAddress = simAddress;
        return request;
    }

    SearchRequest multiAdapterRequest(DelayTime delay) const {
        SearchRequest request = singleAdapterRequest(false);
        request.adapters.add(toolAddress);
        request.adapterIndex = request.adapters.count();
        request.delay = delay;
        return request;
    }

    std::set<std::string> foundIps(const SearchResult& result) const {
        std::set<std::string> ips;
        for (int row = 1; row < result.table.grid.rowCount(); ++row) {
            ips.insert(result.table.grid.cell(kColIp, row));
        }
        return ips;
    }

    std::set<std::string> fleetIps() const {
        std::set<std::string> ips;
        for (const auto& device : fleet.devices) {
            ips.insert(std::string(fieldText(device.record.ip)));
        }
        return ips;
    }

    std::string simAddress = NextLoopbackAddress();
    std::string toolAddress = NextLoopbackAddress();
    sim::Fleet fleet;
    Log simLog;
    Log log;
    std::unique_ptr<sim::DiscoveryResponder> responder;
};

TEST_F(LoopbackSearch, RelayedSearchFindsEveryDeviceOnceSortedByTheChosenColumn) {
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    startResponder();
    for (const int column : {kColModel, kColName, kColIp, kColPort, kColMac}) {
        SearchRequest request = singleAdapterRequest(true);
        request.sortColumn = column;
        const SearchResult result = RunSearch(request, log);
        EXPECT_EQ(result.method, SearchMethod::kSingleAdapter);
        EXPECT_TRUE(result.throughRelay);
        EXPECT_EQ(result.counts.first, 12);
        EXPECT_EQ(result.counts.second, 12);
        EXPECT_EQ(result.table.devices.size(), 12u);
        EXPECT_EQ(result.outcome.statusText, "12 device(s) found!");
        EXPECT_EQ(foundIps(result), fleetIps());
        EXPECT_TRUE(testing::RowsAscendBy(result.table.grid, column)) << column;
    }
    EXPECT_TRUE(simLog.contains("flag 02 search from " + toolAddress));
    EXPECT_FALSE(simLog.contains("flag 00"));
}

TEST_F(LoopbackSearch, BroadcastSearchOnOneAdapterAndOnAllAdaptersFindsTheFleetOnce) {
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    startResponder();
    const SearchResult single = RunSearch(singleAdapterRequest(false), log);
    EXPECT_EQ(single.method, SearchMethod::kSingleAdapter);
    EXPECT_FALSE(single.throughRelay);
    EXPECT_EQ(foundIps(single), fleetIps());
    EXPECT_TRUE(simLog.contains("flag 00 search from " + toolAddress));

    const SearchResult multi = RunSearch(multiAdapterRequest(DelayTime::kShort), log);
    EXPECT_EQ(multi.method, SearchMethod::kMultiAdapter);
    EXPECT_EQ(multi.table.devices.size(), 12u);
    EXPECT_EQ(multi.counts.first, 12);
    EXPECT_EQ(multi.counts.second, 12);
    EXPECT_EQ(foundIps(multi), fleetIps());
    EXPECT_TRUE(log.contains("Multi NetCard[1]\n"));
    EXPECT_TRUE(log.contains("UDP_recvCount 1[12] 2[12]"));
}

TEST_F(LoopbackSearch, SilentNetworkEndsAfterTheScheduledWaitsAndResendsOnce) {
    struct Case {
        bool multi;
        DelayTime delay;
        double seconds;
        int sends;
    };
    const Case cases[] = {
        {false, DelayTime::kShort, 2.0, 2},  // two first waits of 1 s
        {true, DelayTime::kShort, 2.0, 2},   // (1 + 1) timeouts of 500 ms, resend, again
        {true, DelayTime::kMiddle, 6.0, 2},  // (2 + 1) timeouts of 1000 ms, resend, again
    };
    for (const auto& c : cases) {
        testing::SilentUdpPeer silent(simAddress, kDevicePort);
        SearchResult result;
        const double taken = SecondsTaken([&] {
            result = RunSearch(c.multi ? multiAdapterRequest(c.delay) : singleAdapterRequest(false), log);
        });
        EXPECT_TRUE(testing::WaitedAbout(taken, c.seconds)) << c.multi;
        EXPECT_EQ(silent.received(), c.sends) << c.multi;
        EXPECT_EQ(result.outcome.statusText, "0 device(s) found!");
        EXPECT_FALSE(result.outcome.found);
        EXPECT_FALSE(result.outcome.buttons.firmwareEnabled);
        EXPECT_EQ(result.table.grid.rowCount(), 2);
    }
    EXPECT_TRUE(log.contains("ReSend"));
    EXPECT_TRUE(log.contains("Break"));
}

TEST_F(LoopbackSearch, ShortPassEndsHalfASecondAfterTheLastAnswer) {
    startResponder();
    const double taken = SecondsTaken([&] { RunSearch(singleAdapterRequest(true), log); });
    EXPECT_TRUE(testing::WaitedAbout(taken, 1.0));
}

TEST_F(LoopbackSearch, ForeignAndMalformedDatagramsDuringASearchAreDropped) {
    startResponder();
    std::atomic<bool> searching{true};
    const auto intruderBody = [&] {
        testing::SilentUdpPeer source(NextLoopbackAddress(), 0);
        Log quiet;
        std::string search;
        BuildDiscoveryPacket(kFlagSearch, nullptr, search, FamilyWord(), quiet);
        std::string setup;
        BuildDiscoveryPacket(kFlagNetworkSetup, &fleet.devices[0].record, setup, FamilyWord(), quiet);
        const std::string datagrams[] = {"",    "not base64 at all ###",      std::string(600, 'A'), search,
                                         setup, std::string("\0\xff\x01", 3), std::string(4000, '=')};
        const SocketHandle socket = OpenDatagramSocket();
        const int fd = socket.fd();
        for (int burst = 0; burst < 3 && searching; ++burst) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            for (const auto& datagram : datagrams) {
                SendDatagram(fd, toolAddress, kToolPort, datagram);
            }
        }
    };
    std::thread intruder(intruderBody);
    const SearchResult single = RunSearch(singleAdapterRequest(true), log);
    searching = false;
    intruder.join();
    searching = true;
    std::thread secondIntruder(intruderBody);
    const SearchResult multi = RunSearch(multiAdapterRequest(DelayTime::kShort), log);
    searching = false;
    secondIntruder.join();
    EXPECT_EQ(foundIps(single), fleetIps());
    EXPECT_EQ(single.table.devices.size(), 12u);
    EXPECT_EQ(foundIps(multi), fleetIps());
    EXPECT_EQ(multi.table.devices.size(), 12u);
}

TEST_F(LoopbackSearch, AFloodOfForeignDatagramsCannotHoldTheSearchForever) {
    std::atomic<bool> searching{true};
    std::thread flood([&] {
        const SocketHandle socket = OpenDatagramSocket();
        while (searching) {
            SendDatagram(socket.fd(), toolAddress, kToolPort, "junk");
        }
    });
    SearchResult single;
    SearchResult multi;
    const double taken = SecondsTaken([&] {
        single = RunSearch(singleAdapterRequest(false), log);
        multi = RunSearch(multiAdapterRequest(DelayTime::kShort), log);
    });
    searching = false;
    flood.join();
    EXPECT_LT(taken, 10.0);
    EXPECT_EQ(single.counts.first, kRepliesPerPass);
    EXPECT_EQ(multi.counts.first + multi.counts.second, static_cast<int>(kMultiReplyLimit));
    EXPECT_EQ(multi.outcome.statusText, "0 device(s) found!");
}

TEST_F(LoopbackSearch, FourThousandAnswersInEachPassFillTheStore) {
    if (!test::MissingAbility(test::Ability::kRoot).empty()) {
        GTEST_SKIP() << "a receive buffer for 4000 answers needs root";
    }
    fleet = sim::GenerateFleet(4000, "10.21.0.1");
    startResponder();
    const SearchResult result = RunSearch(singleAdapterRequest(true), log);
    EXPECT_EQ(result.counts.first, 4000);
    EXPECT_EQ(result.counts.second, 4000);
    EXPECT_EQ(result.warning, "Receive buffer is full.");
    EXPECT_EQ(result.table.devices.size(), 4000u);
    EXPECT_EQ(result.outcome.statusText, "4000 device(s) found!");
}

TEST_F(LoopbackSearch, UnusableAdapterAddressEndsTheSearchWithoutRunning) {
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    testing::SilentUdpPeer silent(simAddress, kDevicePort);
    SearchRequest single = singleAdapterRequest(false);
    single.adapterText = "192.0.2.250";  // not on this host
    SearchRequest multi = multiAdapterRequest(DelayTime::kShort);
    multi.adapters.clear();
    multi.adapters.add(toolAddress);
    multi.adapters.add("192.0.2.250");
    multi.adapterIndex = multi.adapters.count();
    for (const auto& request : {single, multi}) {
        const double taken = SecondsTaken([&] {
            const SearchResult result = RunSearch(request, log);
            EXPECT_FALSE(result.ran);
            EXPECT_EQ(result.outcome.statusText, "0 device(s) found!");
        });
        EXPECT_LT(taken, 0.2);
    }
    EXPECT_EQ(silent.received(), 0);
    EXPECT_TRUE(log.contains("DM_CreateUDPBroadcastSocket(6666) failed!\n"));
    EXPECT_TRUE(log.contains("CreateRecvSocket[192.0.2.250] SOCKET_ERROR\n"));
}

TEST_F(LoopbackSearch, SearchOperationRunsOnAWorkerAndHandsBackItsResult) {
    startResponder();
    SearchOperation operation;
    std::atomic<int> completions{0};
    std::size_t devices = 0;
    const double startTaken = SecondsTaken([&] {
        ASSERT_TRUE(operation.start(singleAdapterRequest(true), log, [&](const SearchResult& result) {
            devices = result.table.devices.size();
            ++completions;
        }));
    });
    EXPECT_LT(startTaken, 0.1);
    EXPECT_TRUE(operation.running());
    EXPECT_FALSE(operation.start(singleAdapterRequest(true), log, [](const SearchResult&) {}));
    operation.wait();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(devices, 12u);
}

}  // namespace
}  // namespace nodequest
