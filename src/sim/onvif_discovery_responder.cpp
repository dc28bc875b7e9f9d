/*
 * Answers WS-Discovery Probe and Resolve messages for a set of simulated cameras from one
 * background thread. start gives each camera a UDP socket bound to its address. With joinGroup,
 * each camera also gets a socket on the any address, joined to the multicast group on that
 * camera's interface. Each socket becomes a listener tagged with its camera's index. run hands
 * each readable listener to answer, which replies from the camera's unicast socket and numbers
 * answers per camera under one start-time instance id.
 */
#include "sim/onvif_discovery_responder.h"

#include <chrono>

#include "discovery/ws_discovery_messages.h"
#include "platform/datagram_routing.h"
#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/socket_wait.h"
#include "sim/ws_discovery_answers.h"

namespace nodequest::sim {
namespace {

constexpr std::chrono::milliseconds kServeWait{100};
constexpr std::uint32_t kAnyAddress = 0;
// The port advertised when a camera's httpPort is 0.
constexpr int kDefaultHttpPort = 80;

}  // namespace

OnvifDiscoveryResponder::OnvifDiscoveryResponder(std::vector<OnvifSimCamera> cameras,
                                                 OnvifResponderOptions options, Log& log)
    : m_cameras(std::move(cameras)), m_options(options), m_log(log) {}

OnvifDiscoveryResponder::~OnvifDiscoveryResponder() {
    stop();
}

bool OnvifDiscoveryResponder::start() {
    m_port = m_options.port;
    // The start time in whole seconds, so a later start gets a larger instance id; the message
    // numbers start again at 0.
    m_instanceId = static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    m_messageNumbers.assign(m_cameras.size(), 0);
    for (std::size_t index = 0; index < m_cameras.size(); ++index) {
        // If any camera fails to open, the whole responder stops and closes the sockets opened so
        // far; m_error holds the cause.
        if (!openCamera(index)) {
            stop();
            return false;
        }
    }
    m_stopping = false;
    m_thread = std::thread(&OnvifDiscoveryResponder::run, this);
    return true;
}

bool OnvifDiscoveryResponder::openCamera(std::size_t index) {
    const OnvifSimCamera& camera = m_cameras[index];
    const std::optional<std::uint32_t> own = ParseDottedAddress(camera.address);
    if (!own) {
        m_error = "not an IPv4 address: " + camera.address;
        return false;
    }
    SocketHandle unicast = BindSocket(kDatagramSocket, *own, m_port);
    if (!unicast.valid()) {
        m_error = "cannot bind " + camera.address + ":" + std::to_string(m_port) + ": " + LastSocketError();
        return false;
    }
    // With port 0, the first bind picks a free port, and every later camera's sockets then bind
    // that same port.
    m_port = LocalPort(unicast);  // the first camera's free port serves the others too
    m_listeners.push_back({index, unicast.fd()});
    m_unicastSockets.push_back(std::move(unicast));
    if (m_options.joinGroup) {
        SocketHandle group = BindSocket(kDatagramSocket, kAnyAddress, m_port);
        if (!group.valid() || !JoinMulticastGroup(group.fd(), *ParseDottedAddress(kWsDiscoveryGroup), *own)) {
            m_error = "cannot join the WS-Discovery group on " + camera.address + ": " + LastSocketError();
            return false;
        }
        m_listeners.push_back({index, group.fd()});
        m_groupSockets.push_back(std::move(group));
    }
    return true;
}

void OnvifDiscoveryResponder::stop() {
    // The thread is joined before the sockets close, so run never waits on a closed socket.
    m_stopping = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_listeners.clear();
    m_unicastSockets.clear();
    m_groupSockets.clear();
}

void OnvifDiscoveryResponder::run() {
    std::vector<SocketWait> waits;
    // Built once, since the listeners do not change while run runs; waits[i] matches
    // m_listeners[i].
    for (const Listener& listener : m_listeners) {
        waits.push_back({listener.socket});
    }
    while (!m_stopping) {
        if (WaitForSockets(waits, kServeWait) <= 0) {
            continue;
        }
        for (std::size_t index = 0; index < waits.size(); ++index) {
            if (waits[index].readable) {
                answer(m_listeners[index]);
            }
        }
    }
}

void OnvifDiscoveryResponder::answer(const Listener& listener) {
    char buffer[16 * 1024];
    DatagramSource source;
    const long count = ReceiveDatagram(listener.socket, buffer, sizeof(buffer), &source);
    if (count <= 0) {
        return;
    }
    const std::optional<DiscoveryRequest> request =
        ParseDiscoveryRequest(std::string_view(buffer, static_cast<std::size_t>(count)));
    const OnvifSimCamera& camera = m_cameras[listener.camera];
    // A Resolve is answered only by the camera whose endpoint it names, and a Probe only by
    // cameras whose types match.
    if (!request || (request->resolve ? request->endpoint != camera.endpoint
                                      : !ProbeMatchesCamera(request->types, camera))) {
        return;
    }
    // The number rises only for answered requests, so each camera's first answer carries 1.
    const AppSequence sequence{m_instanceId, ++m_messageNumbers[listener.camera]};
    const std::string text = BuildDiscoveryAnswer(
        camera, camera.httpPort ? camera.httpPort : kDefaultHttpPort, *request, sequence);
    // Replies always leave from the camera's unicast socket, even for a request that came in on
    // the group socket. m_unicastSockets holds one socket per camera in index order, so
    // listener.camera indexes it directly.
    if (SendDatagramTo(m_unicastSockets[listener.camera].fd(), source.address, source.port, text) > 0) {
        ++m_answersSent;
    }
}

}  // namespace nodequest::sim
