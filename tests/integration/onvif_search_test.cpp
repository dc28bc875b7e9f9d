// The WS-Discovery search against simulated ONVIF cameras and a scripted responder on loopback addresses:
// the Probes go straight to each address (as with a range), the rest is the real path.
#include "discovery/onvif_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "discovery/onvif_scopes.h"
#include "integration/loopback_helpers.h"
#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/socket_wait.h"
#include "sim/onvif_discovery_responder.h"
#include "sim/onvif_fleet.h"
#include "sim/ws_discovery_answers.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;
using testing::NextLoopbackAddress;

OnvifSearchOptions loopbackSearch(std::vector<std::string> targets, int port) {
    OnvifSearchOptions options;
    options.adapters = {{"127.0.0.1", "255.0.0.0"}};
    options.multicast = false;
    options.rangeTargets = std::move(targets);
    options.port = port;
    options.window = 700ms;
    options.repeatInterval = 50ms;
    return options;
}

// emplace returns false for an endpoint already in the map, so a responder listed twice fails the
// test by name instead of silently collapsing into one entry.
std::map<std::string, OnvifResponder> byEndpoint(const std::vector<OnvifResponder>& responders) {
    std::map<std::string, OnvifResponder> map;
    for (const OnvifResponder& responder : responders) {
        EXPECT_TRUE(map.emplace(responder.match.endpoint, responder).second) << responder.match.endpoint;
    }
    return map;
}

TEST(OnvifSearch, FindsEverySimulatedCameraOnceWhicheverTypeItDeclaresAndResolvesMissingXAddrs) {
    // Each camera's socket is bound to its own loopback address on the one port.
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        // The cameras need sockets bound to separate loopback addresses, which not every machine
        // running the tests allows.
        GTEST_SKIP() << missing;
    }

    std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(5, "127.0.0.1", 700);
    std::vector<std::string> targets;
    for (sim::OnvifSimCamera& camera : cameras) {
        // A distinct loopback address per camera makes sourceAddress identify the camera, and
        // httpPort 8000 is what the expected XAddrs below carry.
        camera.address = NextLoopbackAddress();
        camera.httpPort = 8000;
        targets.push_back(camera.address);
    }
    Log simLog;
    sim::OnvifDiscoveryResponder responder(cameras, {0, false}, simLog);
    ASSERT_TRUE(responder.start()) << responder.error();
    Log log;
    // responder.port() is the single port all simulated cameras listen on, so it becomes the Probe
    // destination for every target.
    const auto found = byEndpoint(SearchOnvif(loopbackSearch(targets, responder.port()), log));

    // Equal sizes together with the duplicate check in byEndpoint mean exactly one entry per
    // camera, however many answers arrived.
    ASSERT_EQ(found.size(), cameras.size());
    for (const sim::OnvifSimCamera& camera : cameras) {
        ASSERT_TRUE(found.contains(camera.endpoint)) << camera.address;
        const OnvifResponder& responder = found.at(camera.endpoint);
        EXPECT_TRUE(responder.onvif);
        EXPECT_EQ(responder.sourceAddress, camera.address);
        EXPECT_FALSE(responder.outsideSubnet);
        EXPECT_EQ(OnvifScopeValue(responder.match.scopes, "hardware"), camera.model);
        EXPECT_EQ(responder.match.types.size(), camera.types.size()) << camera.address;
    }
    // Cameras 1 and 2 declare one type each; 3 advertises 127.0.0.1 (reachable here, on loopback);
    // 4 leaves its XAddrs out and is resolved.
    EXPECT_EQ(found.at(cameras[0].endpoint).xaddr,
              "http://" + cameras[0].address + ":8000/onvif/device_service");
    EXPECT_EQ(found.at(cameras[3].endpoint).xaddr, "http://127.0.0.1:8000/onvif/device_service");
    EXPECT_EQ(found.at(cameras[4].endpoint).xaddr,
              "http://" + cameras[4].address + ":8000/onvif/device_service");
    // Camera 4 sent no XAddrs in its ProbeMatch, so its one XAddr here comes from the resolve
    // step.
    EXPECT_EQ(found.at(cameras[4].endpoint).match.xaddrs.size(), 1u);
    // Two Probes per type, each repeated: every camera answered more than once, listed once.
    EXPECT_GT(responder.answersSent(), static_cast<int>(2 * cameras.size()));
}

TEST(OnvifSearch, KeepsACameraOutsideTheAdapterSubnetAndMarksIt) {
    // Each camera's socket is bound to its own loopback address on the one port.
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }

    std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(1, "127.0.0.1", 710);
    cameras[0].address = NextLoopbackAddress();
    Log simLog;
    sim::OnvifDiscoveryResponder responder(cameras, {0, false}, simLog);
    ASSERT_TRUE(responder.start()) << responder.error();
    OnvifSearchOptions options = loopbackSearch({cameras[0].address}, responder.port());
    options.adapters = {{"127.0.0.1", "255.255.255.255"}};
    Log log;
    const std::vector<OnvifResponder> found = SearchOnvif(options, log);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].outsideSubnet);
    // httpPort is left at the generated value here, and the expected XAddr carries port 80.
    EXPECT_EQ(found[0].xaddr, "http://" + cameras[0].address + ":80/onvif/device_service");
}

// A responder that answers every datagram with what the test scripts, recording the Probes' types.
class ScriptedResponder {
  public:
    using Script = std::function<std::vector<std::string>(const sim::DiscoveryRequest&)>;
    // The initializer for m_socket reads m_address, which works only because m_address is declared
    // before m_socket; the socket is bound to port 0 so the system picks a free port, and the
    // thread starts last, once the socket and script are in place.
    explicit ScriptedResponder(Script script)
        : m_socket(BindSocket(kDatagramSocket, *ParseDottedAddress(m_address), 0)),
          m_script(std::move(script)) {
        m_thread = std::thread([this] { run(); });
    }
    // m_stopping is checked after every wait of at most 50ms, so join returns within about one
    // timeout.
    ~ScriptedResponder() {
        m_stopping = true;
        m_thread.join();
    }
    int port() const { return LocalPort(m_socket); }
    const std::string& address() const { return m_address; }
    // Returns a copy taken under the lock, because the run thread may be appending at the same
    // moment.
    std::vector<std::vector<QualifiedName>> probedTypes() const {
        std::lock_guard lock(m_mutex);
        return m_probedTypes;
    }

  private:
    void run() {
        while (!m_stopping) {
            SocketWait wait{m_socket.fd()};
            // On a timeout or a failed wait the loop goes back to check m_stopping instead of
            // reading.
            if (WaitForSockets(std::span(&wait, 1), 50ms) <= 0) {
                continue;
            }
            char buffer[8192];
            DatagramSource source;
            const long count = ReceiveDatagram(m_socket.fd(), buffer, sizeof(buffer), &source);
            // A failed receive (negative count) becomes an empty view rather than a negative
            // length, and anything that does not parse as a discovery request is dropped.
            const auto request = sim::ParseDiscoveryRequest(std::string_view(buffer, count > 0 ? count : 0));
            if (!request) {
                continue;
            }
            // Only Probes are recorded, not Resolves, so probedTypes counts exactly the Probes
            // received.
            if (!request->resolve) {
                std::lock_guard lock(m_mutex);
                m_probedTypes.push_back(request->types);
            }
            // Each scripted reply goes back as its own datagram to the address and port the
            // request came from.
            for (const std::string& reply : m_script(*request)) {
                SendDatagramTo(m_socket.fd(), source.address, source.port, reply);
            }
        }
    }

    std::string m_address = NextLoopbackAddress();
    SocketHandle m_socket;
    Script m_script;
    mutable std::mutex m_mutex;
    std::vector<std::vector<QualifiedName>> m_probedTypes;
    // The flag is atomic because the destructor writes it on one thread while run reads it on
    // another.
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// The envelope binds the n: and p: prefixes that the Types in match() use, and RelatesTo decides
// which Probe the answer belongs to.
std::string probeMatches(const std::string& relatesTo, const std::string& matches) {
    return R"(<e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"
        xmlns:w="http://schemas.xmlsoap.org/ws/2004/08/addressing"
        xmlns:d="http://schemas.xmlsoap.org/ws/2005/04/discovery"
        xmlns:n="http://www.onvif.org/ver10/network/wsdl"
        xmlns:p="http://schemas.xmlsoap.org/ws/2006/02/devprof"><e:Header><w:RelatesTo>)" +
           relatesTo + "</w:RelatesTo></e:Header><e:Body><d:ProbeMatches>" + matches +
           "</d:ProbeMatches></e:Body></e:Envelope>";
}

std::string match(const std::string& endpoint, const std::string& types, const std::string& xaddrs) {
    return "<d:ProbeMatch><w:EndpointReference><w:Address>" + endpoint +
           "</w:Address></w:EndpointReference><d:Types>" + types + "</d:Types><d:XAddrs>" + xaddrs +
           "</d:XAddrs></d:ProbeMatch>";
}

TEST(OnvifSearch, SendsOneProbePerTypeAndReadsSeveralMatchesDespiteHostileAnswers) {
    // Each request gets four replies: text that is not XML, a reply to this Probe nested 5000
    // levels deep, a valid match tied to another message id, and a real reply with three matches.
    ScriptedResponder peer([](const sim::DiscoveryRequest& request) -> std::vector<std::string> {
        std::string deep;
        for (int level = 0; level < 5000; ++level) {
            deep += "<x>";
        }
        return {
            "not xml at all",
            probeMatches(request.messageId, deep),
            probeMatches("urn:uuid:someone-elses-probe",
                         match("urn:uuid:stranger", "n:NetworkVideoTransmitter", "http://127.0.0.9/")),
            probeMatches(request.messageId,
                         match("urn:uuid:cam-a", "n:NetworkVideoTransmitter",
                               "http://127.0.0.5/onvif/device_service") +
                             match("urn:uuid:cam-b", "n:NetworkVideoTransmitter",
                                   "http://127.0.0.6/onvif/device_service") +
                             match("urn:uuid:windows-host", "p:Device", "http://127.0.0.7:5357/x")),
        };
    });
    Log log;
    const auto found = byEndpoint(SearchOnvif(loopbackSearch({peer.address()}, peer.port()), log));
    // Only the fourth reply counts: the stranger's RelatesTo does not match any sent Probe, and
    // the first two replies yield nothing.
    EXPECT_EQ(found.size(), 3u);
    ASSERT_TRUE(found.contains("urn:uuid:cam-a"));
    ASSERT_TRUE(found.contains("urn:uuid:cam-b"));
    ASSERT_TRUE(found.contains("urn:uuid:windows-host"));
    EXPECT_TRUE(found.at("urn:uuid:cam-a").onvif);
    EXPECT_EQ(found.at("urn:uuid:cam-b").xaddr, "http://127.0.0.6/onvif/device_service");
    // A p:Device (devices profile) responder is listed but not marked onvif.
    EXPECT_FALSE(found.at("urn:uuid:windows-host").onvif);

    const auto probes = peer.probedTypes();
    // Two types, each Probe repeated once, gives four Probes.
    ASSERT_EQ(probes.size(), 4u) << "two types, each Probe sent twice";
    std::map<std::string, int> perType;
    for (const std::vector<QualifiedName>& types : probes) {
        // Each Probe carries exactly one type, never both together.
        ASSERT_EQ(types.size(), 1u);
        ++perType[types[0].ns + " " + types[0].localName];
    }
    EXPECT_EQ(perType, (std::map<std::string, int>{
                           {"http://www.onvif.org/ver10/device/wsdl Device", 2},
                           {"http://www.onvif.org/ver10/network/wsdl NetworkVideoTransmitter", 2}}));
}

}  // namespace
}  // namespace nodequest
