// Hostile devices, relays and description servers against the tool over loopback: each operation ends
// within its bounds, a healthy peer's result stays right, and no thread or socket is left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <set>

#include <atomic>
#include <thread>

#include "deviceops/device_commands.h"
#include "discovery/http_description_fetcher.h"
#include "discovery/relay_http_search.h"
#include "discovery/relay_tcp_search.h"
#include "integration/cgi_fleet.h"
#include "integration/loopback_helpers.h"
#include "integration/resource_count.h"
#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/socket_handle.h"
#include "sim/cgi_responses.h"
#include "sim/discovery_responder.h"
#include "sim/fault_peer.h"
#include "sim/fleet.h"
#include "sim/fleet_generator.h"
#include "sim/relay_page_html.h"
#include "ui/search_run.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;
using sim::FaultPeer;
using sim::FaultPeerConfig;
using sim::PeerFault;
using testing_support::ExpectNothingLeftBehind;
using testing_support::ResourceCount;

constexpr auto kWait = 20ms;
constexpr auto kReplyWindow = 500ms;

ExchangeForm shortWorkerForm() {
    ExchangeForm form = CommandWorkerForm();
    form.wait = kWait;
    form.replyWindow = kReplyWindow;
    return form;
}

std::string firmwareReply(std::string_view version) {
    return sim::HttpAnswer("200 OK", sim::FirmwareParameterBody(version));
}

// Runs the call on its own thread; a call still running after `patience` is ended by stopping the peer,
// so a hang fails the test instead of stalling the suite.
template <typename Result>
std::pair<Result, double> timedAgainst(FaultPeer& peer, std::chrono::seconds patience,
                                       const std::function<Result()>& call) {
    const auto start = std::chrono::steady_clock::now();
    auto running = std::async(std::launch::async, call);
    if (running.wait_for(patience) != std::future_status::ready) {
        ADD_FAILURE() << "still running after " << patience.count() << " s";
        peer.stop();
    }
    Result result = running.get();
    return {result, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

struct WorkerFault {
    const char* name;
    PeerFault fault;
    std::string answer;
    std::string version;  // what the firmware query yields
    std::string logged;   // a log fragment the fault leaves, or ""
    double boundSeconds;
};

TEST(FaultyDevice, FirmwareQueryEndsInBoundsBesideAHealthyDevice) {
    const WorkerFault faults[] = {
        {"accepts and never answers", PeerFault::kSilent, "", "unknown", "", 0.22 + 0.3},
        {"one byte at a time", PeerFault::kTrickle, "HTTP/1.1 200 OK\r\nServer: slow\r\n", "unknown",
         "reply still coming after 500 ms", 0.5 + 0.3},
        {"resets mid-reply", PeerFault::kReset, firmwareReply("V9.9.9"), "unknown", "", 0.3},
        {"answers with 100 MB", PeerFault::kFlood, "HTTP/1.1 200 OK\r\n\r\n", "unknown", "reply cut at",
         10.0},
        {"never closes", PeerFault::kHoldOpen, firmwareReply("V9.9.9"), "V9.9.9\r", "", 0.22 + 0.3},
    };
    for (const WorkerFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const ResourceCount before = ResourceCount::now();
        {
            testing_support::CgiFleet fleet;
            sim::CgiDeviceConfig healthyConfig;
            healthyConfig.firmware = "V3.2.1";
            auto& healthy = fleet.add(healthyConfig);
            FaultPeer peer(FaultPeerConfig{"127.0.0.1", 0, fault.fault, fault.answer, 5ms});
            ASSERT_TRUE(peer.start());
            Log log;
            const DeviceLink faulty{"127.0.0.1", std::to_string(peer.port()), "Admin",
                                    "9317",      shortWorkerForm(),           &log};
            std::string healthyVersion;
            const auto [version, seconds] = timedAgainst<std::string>(peer, 30s, [&] {
                auto result = std::async(std::launch::async, [&] { return QueryFirmwareVersion(faulty); });
                healthyVersion = QueryFirmwareVersion(fleet.link(healthy, "9317", shortWorkerForm()));
                return result.get();
            });
            std::printf("[ fault    ] device %-26s ended after %.2f s\n", fault.name, seconds);
            EXPECT_EQ(version, fault.version);
            EXPECT_EQ(healthyVersion, "V3.2.1\r");
            EXPECT_LT(seconds, fault.boundSeconds);
            EXPECT_TRUE(fault.logged.empty() || log.contains(fault.logged)) << log.text();
            EXPECT_LT(peer.bytesSent(), 2 * kReplyCap);
        }
        ExpectNothingLeftBehind(before);
    }
}

struct RelayFault {
    const char* name;
    PeerFault fault;
    int devices;
    double boundSeconds;
};

// The devices found are the relay's own, in its order, each once: none invented or garbled.
void expectLeadingDevicesOf(const sim::Fleet& fleet, const DeviceTable& table) {
    ASSERT_LE(table.devices.size(), fleet.devices.size());
    for (std::size_t index = 0; index < table.devices.size(); ++index) {
        EXPECT_EQ(fieldText(table.devices[index].ip), fieldText(fleet.devices[index].record.ip)) << index;
        EXPECT_EQ(fieldText(table.devices[index].mac), fieldText(fleet.devices[index].record.mac)) << index;
    }
}

TEST(FaultyRelay, TcpRelaySearchEndsInBoundsWithTheRelaysOwnDevices) {
    const RelayFault faults[] = {
        {"never closes", PeerFault::kHoldOpen, 3, 0.3 + 0.3},
        {"announces 10,000 devices", PeerFault::kFlood, 10000, 2.0},
        {"one byte at a time", PeerFault::kTrickle, 3,
         0.3 + 0.3 + 0.1},  // its two waits, and room for scheduling
    };
    for (const RelayFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const ResourceCount before = ResourceCount::now();
        {
            const sim::Fleet fleet = sim::GenerateFleet(fault.devices, "10.70.0.1");
            FaultPeerConfig config{"127.0.0.1", 0, fault.fault, sim::FleetAnswerPayload(fleet), 5ms};
            config.floodBytes = 0;
            FaultPeer peer(config);
            ASSERT_TRUE(peer.start());
            Log log;
            DeviceTable table;
            const TcpRelayOptions options{peer.port(), 0ms, 300ms};
            const auto [found, seconds] = timedAgainst<int>(
                peer, 30s, [&] { return RunTcpRelaySearch("127.0.0.1", options, FamilyWord(), table, log); });
            std::printf("[ fault    ] relay  %-26s ended after %.2f s, %d devices\n", fault.name, seconds,
                        found);
            EXPECT_LT(seconds, fault.boundSeconds);
            expectLeadingDevicesOf(fleet, table);
            if (fault.fault == PeerFault::kHoldOpen) {
                EXPECT_EQ(table.devices.size(), fleet.devices.size());
            }
            if (fault.fault == PeerFault::kFlood) {
                EXPECT_GT(table.devices.size(), 100u);
            }
        }
        ExpectNothingLeftBehind(before);
    }
}

TEST(FaultyRelay, HttpRelayPageOfTenThousandDevicesIsCutAndReadInBounds) {
    const ResourceCount before = ResourceCount::now();
    {
        const sim::Fleet fleet = sim::GenerateFleet(10000, "10.80.0.1");
        FaultPeerConfig config{"127.0.0.1", 0, PeerFault::kFlood,
                               sim::HttpAnswer("200 OK", sim::RelayPageHtml(fleet))};
        config.floodBytes = 0;
        FaultPeer peer(config);
        ASSERT_TRUE(peer.start());
        DeviceTable table;
        const auto [found, seconds] = timedAgainst<int>(peer, 30s, [&] {
            return RunHttpRelaySearch("127.0.0.1:" + std::to_string(peer.port()), "ALL", 2000ms, table);
        });
        std::printf("[ fault    ] relay  %-26s ended after %.2f s, %d devices\n", "page of 10,000 devices",
                    seconds, found);
        EXPECT_LT(seconds, 2.5);
        if (found > 0) {
            expectLeadingDevicesOf(fleet, table);
        }
    }
    ExpectNothingLeftBehind(before);
}

struct DescriptionFault {
    const char* name;
    PeerFault fault;
    double boundSeconds;
};

TEST(FaultyDescription, DescriptionThatNeverEndsIsGivenUpInBounds) {
    const DescriptionFault faults[] = {
        {"streams without end", PeerFault::kEndless, 1.0},
        {"trickles without end", PeerFault::kTrickle, 0.5 + 0.3},
        {"accepts and never answers", PeerFault::kSilent, 0.5 + 0.3},
    };
    for (const DescriptionFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const ResourceCount before = ResourceCount::now();
        {
            FaultPeer peer(FaultPeerConfig{"127.0.0.1", 0, fault.fault,
                                           "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<root>", 5ms});
            ASSERT_TRUE(peer.start());
            HttpDescriptionFetcher fetcher;
            const auto [result, seconds] = timedAgainst<FetchResult>(peer, 30s, [&] {
                return fetcher.fetch("http://127.0.0.1:" + std::to_string(peer.port()) + "/rootdesc.xml",
                                     std::chrono::steady_clock::now() + 500ms);
            });
            std::printf("[ fault    ] description %-21s ended after %.2f s\n", fault.name, seconds);
            EXPECT_FALSE(result.ok);
            EXPECT_LT(seconds, fault.boundSeconds);
        }
        ExpectNothingLeftBehind(before);
    }
}

// Sends garbage datagrams to the tool's receive port until stopped, a burst every few milliseconds.
class GarbageFlood {
  public:
    GarbageFlood(const std::string& toolAddress, int datagrams) {
        m_thread = std::thread([this, toolAddress, datagrams] { flood(toolAddress, datagrams); });
    }
    ~GarbageFlood() {
        m_stopping.store(true);
        m_thread.join();
    }
    int sent() const { return m_sent.load(); }

  private:
    void flood(const std::string& toolAddress, int datagrams) {
        const SocketHandle socket = OpenDatagramSocket();
        const std::uint32_t target = ParseDottedAddress(toolAddress).value_or(0);
        std::uint32_t noise = 12345;
        std::string garbage(300, '\0');
        while (!m_stopping.load() && m_sent.load() < datagrams) {
            for (char& byte : garbage) {
                noise = noise * 1103515245u + 12345u;
                byte = static_cast<char>(noise >> 24);
            }
            SendDatagramTo(socket.fd(), target, kToolPort, garbage);
            if (++m_sent % 50 == 0) {
                std::this_thread::sleep_for(2ms);
            }
        }
    }

    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};

TEST(FaultyNetwork, GarbageFloodDuringASearchLosesNoDevice) {
    const std::string simAddress = testing::NextLoopbackAddress();
    const std::string toolAddress = testing::NextLoopbackAddress();
    const sim::Fleet fleet = sim::GenerateFleet(12, "10.90.0.50");
    std::set<std::string> fleetIps;
    for (const auto& device : fleet.devices) {
        fleetIps.insert(std::string(fieldText(device.record.ip)));
    }
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "all adapters" : "one adapter");
        const ResourceCount before = ResourceCount::now();
        {
            Log simLog;
            sim::DiscoveryResponder responder(fleet, sim::ResponderOptions{simAddress}, simLog);
            ASSERT_TRUE(responder.start());
            SearchRequest request;
            request.adapterIndex = -1;
            request.adapterText = toolAddress;
            request.delay = DelayTime::kShort;
            request.endpoints.broadcastAddress = simAddress;
            if (multi) {
                request.adapters.add(toolAddress);
                request.adapterIndex = request.adapters.count();
            }
            Log log;
            SearchResult result;
            double seconds = 0;
            {
                GarbageFlood flood(toolAddress, 1000);
                seconds = testing::SecondsTaken([&] { result = RunSearch(request, log); });
                EXPECT_GT(flood.sent(), 0);
            }
            std::printf("[ fault    ] search %-26s ended after %.2f s\n",
                        multi ? "flooded, all adapters" : "flooded, one adapter", seconds);
            std::set<std::string> found;
            for (const auto& device : result.table.devices) {
                found.insert(std::string(fieldText(device.ip)));
            }
            EXPECT_EQ(found, fleetIps);
            EXPECT_EQ(result.table.devices.size(), fleet.devices.size());
            EXPECT_LT(seconds, 3.0);
        }
        ExpectNothingLeftBehind(before);
    }
}

}  // namespace
}  // namespace nodequest
