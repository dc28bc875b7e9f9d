// TCP and HTTP relay searches against the simulated relay, over loopback only.
#include <gtest/gtest.h>

#include "integration/loopback_helpers.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "sim/fault_peer.h"
#include "sim/fleet_generator.h"
#include "sim/relay_page_server.h"
#include "sim/relay_tcp_server.h"
#include "ui/search_run.h"

namespace nodequest {
namespace {

using testing::NextLoopbackAddress;
using testing::SecondsTaken;

constexpr int kPagePort = 8080;

class RelaySearch : public ::testing::Test {
  protected:
    SearchRequest relayRequest(const std::string& protocol, const std::string& relay) const {
        SearchRequest request;
        request.relaySelected = true;
        request.relayProtocol = protocol;
        request.relayAddress = relay;
        request.sortColumn = kColIp;
        request.relayPause = std::chrono::milliseconds(100);
        return request;
    }

    std::string relayAddress = NextLoopbackAddress();
    sim::Fleet fleet = sim::GenerateFleet(7, "10.30.0.200");
    Log simLog;
    Log log;
};

TEST_F(RelaySearch, TcpRelayReturnsTheWholeFleetSorted) {
    sim::RelayTcpServer relay(fleet, simLog);
    ASSERT_TRUE(relay.start(relayAddress));
    const SearchResult result = RunSearch(relayRequest("TCP", relayAddress), log);
    EXPECT_EQ(result.method, SearchMethod::kTcpRelay);
    EXPECT_TRUE(result.throughRelay);
    EXPECT_EQ(result.table.devices.size(), 7u);
    EXPECT_EQ(result.outcome.statusText, "7 device(s) found!");
    EXPECT_TRUE(testing::RowsAscendBy(result.table.grid, kColIp));
    EXPECT_EQ(relay.requestsAnswered(), 1);
    EXPECT_TRUE(simLog.contains("flag 02 request"));
}

TEST_F(RelaySearch, HttpRelayReadsThePageRowsAndAnEmptyRelayReportsNoDevices) {
    sim::RelayPageServer page(fleet, simLog);
    ASSERT_TRUE(page.start(relayAddress, kPagePort));
    const SearchResult result = RunSearch(relayRequest("HttpCmd", relayAddress + ":8080"), log);
    EXPECT_EQ(result.method, SearchMethod::kHttpRelay);
    EXPECT_EQ(result.table.devices.size(), 7u);
    EXPECT_EQ(result.outcome.statusText, "7 device(s) found!");
    EXPECT_TRUE(testing::RowsAscendBy(result.table.grid, kColIp));
    EXPECT_EQ(result.table.grid.cell(kColNetmask, 1), "255.255.255.0");
    EXPECT_TRUE(simLog.contains("GET /device.get?DeviceType=ALL HTTP/1.0"));
    page.stop();

    const sim::Fleet empty;
    sim::RelayPageServer emptyPage(empty, simLog);
    ASSERT_TRUE(emptyPage.start(relayAddress, kPagePort));
    const SearchResult none = RunSearch(relayRequest("HttpCmd", relayAddress + ":8080"), log);
    EXPECT_EQ(none.outcome.statusText, "0 device(s) found!");
    EXPECT_EQ(emptyPage.pagesServed(), 1);
}

TEST_F(RelaySearch, DeadOrSilentRelaysEndWithinTheirBoundsWithNoDevices) {
    // A listener that accepts connections but never answers or closes.
    const SocketHandle silent = BindSocket(kStreamSocket, *ParseDottedAddress(relayAddress), kDevicePort);
    ASSERT_TRUE(silent.valid() && StartListening(silent, 4));
    const SocketHandle silentPage = BindSocket(kStreamSocket, *ParseDottedAddress(relayAddress), kPagePort);
    ASSERT_TRUE(silentPage.valid() && StartListening(silentPage, 4));
    const std::string dead = NextLoopbackAddress();
    struct Case {
        std::string protocol;
        std::string relay;
        const char* logged;
    };
    const Case cases[] = {
        {"TCP", dead, "CONNECT ERROR"},
        {"TCP", relayAddress, "RECV TIMEOUT"},
        {"HttpCmd", dead + ":8080", ""},
        {"HttpCmd", relayAddress + ":8080", ""},
        {"TCP", "not-an-address", "CONNECT ERROR"},
    };
    for (const auto& c : cases) {
        SearchRequest request = relayRequest(c.protocol, c.relay);
        request.relayLimit = std::chrono::milliseconds(400);
        SearchResult result;
        const double taken = SecondsTaken([&] { result = RunSearch(request, log); });
        EXPECT_LT(taken, 0.4 + 0.1 + 0.3) << c.protocol << " " << c.relay;
        EXPECT_EQ(result.outcome.statusText, "0 device(s) found!") << c.relay;
        EXPECT_TRUE(result.outcome.buttons.searchEnabled);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

TEST_F(RelaySearch, RelaySearchesThatFindNothingSayWhy) {
    const SocketHandle silent = BindSocket(kStreamSocket, *ParseDottedAddress(relayAddress), kDevicePort);
    ASSERT_TRUE(silent.valid() && StartListening(silent, 4));
    sim::FaultPeer notRelay(
        {relayAddress, 0, sim::PeerFault::kFlood,
         "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>Router login</body></html>",
         std::chrono::milliseconds(0), 0});
    ASSERT_TRUE(notRelay.start());
    const sim::Fleet empty;
    sim::RelayPageServer emptyPage(empty, simLog);
    ASSERT_TRUE(emptyPage.start(relayAddress, kPagePort));
    const std::string dead = NextLoopbackAddress();
    const std::string pagePort = std::to_string(notRelay.port());
    struct Case {
        std::string protocol;
        std::string relay;
        RelayFailure::Kind kind;
        ConnectFailure connect;
        int port;
    };
    const Case cases[] = {
        {"TCP", dead, RelayFailure::kConnect, ConnectFailure::kRefused, kDevicePort},
        {"TCP", relayAddress, RelayFailure::kNoAnswer, ConnectFailure::kNone, kDevicePort},
        {"TCP", "relay.example", RelayFailure::kName, ConnectFailure::kNone, kDevicePort},
        {"HttpCmd", dead + ":8080", RelayFailure::kConnect, ConnectFailure::kRefused, 8080},
        {"HttpCmd", relayAddress + ":" + pagePort, RelayFailure::kNotRelayPage, ConnectFailure::kNone,
         notRelay.port()},
        {"HttpCmd", relayAddress + ":8080", RelayFailure::kNone, ConnectFailure::kNone, 0},
        {"HttpCmd", "bad host", RelayFailure::kName, ConnectFailure::kNone, 0},
    };
    for (const auto& c : cases) {
        SearchRequest request = relayRequest(c.protocol, c.relay);
        request.relayLimit = std::chrono::milliseconds(400);
        const SearchResult result = RunSearch(request, log);
        EXPECT_TRUE(result.table.devices.empty()) << c.relay;
        EXPECT_EQ(result.relayFailure.kind, c.kind) << c.protocol << " " << c.relay;
        EXPECT_EQ(result.relayFailure.connect, c.connect) << c.protocol << " " << c.relay;
        EXPECT_EQ(result.relayFailure.port, c.port) << c.protocol << " " << c.relay;
    }
}

}  // namespace
}  // namespace nodequest
