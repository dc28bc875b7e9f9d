#include "sim/upnp_sim_camera.h"

#include "discovery/ssdp_message.h"
#include "platform/connection_io.h"
#include "platform/datagram_routing.h"
#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/socket_wait.h"
#include "sim/socket_service.h"
#include "sim/upnp_description_xml.h"

namespace nodequest::sim {
namespace {

constexpr const char* kDescriptionPath = "/description.xml";
constexpr std::size_t kHugeBodyBytes = 4 << 20;
constexpr auto kRequestWait = std::chrono::milliseconds(1000);
constexpr auto kServeWait = std::chrono::milliseconds(50);

// Reads a request header; empty when none arrives within the wait.
std::string readRequest(int fd) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        if (!WaitReadable(fd, kRequestWait)) {
            return {};
        }
        const long count = ReceiveSome(fd, buffer, sizeof(buffer));
        if (count <= 0) {
            return {};
        }
        request.append(buffer, static_cast<std::size_t>(count));
    }
    return request;
}

std::string httpReply(const char* status, const std::string& body) {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

UpnpSimCamera::UpnpSimCamera(UpnpSimDevice device, UpnpSimEndpoint endpoint)
    : m_device(std::move(device)), m_endpoint(std::move(endpoint)) {}

UpnpSimCamera::~UpnpSimCamera() {
    stop();
}

bool UpnpSimCamera::start() {
    const std::optional<std::uint32_t> own = ParseDottedAddress(m_endpoint.address);
    if (!own) {
        m_error = "not an IPv4 address: " + m_endpoint.address;
        return false;
    }
    m_ssdpSocket =
        BindSocket(kDatagramSocket, m_endpoint.joinGroup ? kAnyAddress : *own, m_endpoint.ssdpPort);
    m_replySocket = BindSocket(kDatagramSocket, *own, 0);
    m_httpSocket = BindSocket(kStreamSocket, *own, m_endpoint.httpPort);
    bool ready = m_ssdpSocket.valid() && m_replySocket.valid() && m_httpSocket.valid() &&
                 StartListening(m_httpSocket, 16);
    if (ready && m_endpoint.joinGroup) {
        ready = JoinMulticastGroup(m_ssdpSocket.fd(), *ParseDottedAddress(kSsdpGroup), *own);
    }
    if (!ready) {
        m_error = "socket setup failed: " + LastSocketError();
        stop();
        return false;
    }
    m_httpPort = LocalPort(m_httpSocket);
    m_ssdpPort = LocalPort(m_ssdpSocket);
    m_stopping = false;
    m_thread = std::thread(&UpnpSimCamera::run, this);
    return true;
}

void UpnpSimCamera::stop() {
    m_stopping = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_ssdpSocket.close();
    m_replySocket.close();
    m_httpSocket.close();
    m_heldConnections.clear();
}

std::string UpnpSimCamera::location() const {
    return "http://" + m_endpoint.address + ":" + std::to_string(m_httpPort) + kDescriptionPath;
}

void UpnpSimCamera::run() {
    while (!m_stopping) {
        SocketWait entries[2] = {{m_ssdpSocket.fd()}, {m_httpSocket.fd()}};
        if (WaitForSockets(entries, kServeWait) <= 0) {
            continue;
        }
        if (entries[0].readable) {
            answerSearch();
        }
        if (entries[1].readable) {
            serveConnection();
        }
    }
}

std::string UpnpSimCamera::answerText() const {
    const std::string usn = m_device.udn + "::" + kSsdpRootDevice;
    if (m_device.fault == UpnpSimFault::kNoLocation) {
        return "HTTP/1.1 200 OK\r\nEXT:\r\nST: " + std::string(kSsdpRootDevice) + "\r\nUSN: " + usn +
               "\r\n\r\n";
    }
    const std::string announced =
        m_device.fault == UpnpSimFault::kForeignLocation ? m_device.foreignLocation : location();
    return BuildSsdpAnswer(
        SsdpAnswer{announced, kSsdpRootDevice, usn, "Linux/5.10 UPnP/1.0 nodequest-devsim/1.0"});
}

void UpnpSimCamera::answerSearch() {
    char buffer[2048];
    DatagramSource source;
    const long count = ReceiveDatagram(m_ssdpSocket.fd(), buffer, sizeof(buffer), &source);
    if (count <= 0) {
        return;
    }
    const std::optional<std::string> target =
        ParseSsdpSearch(std::string_view(buffer, static_cast<std::size_t>(count)));
    if (!target || (*target != kSsdpRootDevice && *target != kSsdpAll)) {
        return;
    }
    const std::string answer = answerText();
    SendDatagramTo(m_replySocket.fd(), source.address, source.port, answer);
}

std::string UpnpSimCamera::replyText() const {
    switch (m_device.fault) {
        case UpnpSimFault::kNotXml:
            return httpReply("200 OK", "Camera ready. This is not a description.");
        case UpnpSimFault::kHuge:
            return httpReply("200 OK", "<root>" + std::string(kHugeBodyBytes, ' ') + "</root>");
        default:
            return httpReply("200 OK", BuildDescriptionXml(m_device));
    }
}

void UpnpSimCamera::serveConnection() {
    SocketHandle connection = AcceptConnection(m_httpSocket.fd());
    if (!connection.valid()) {
        return;
    }
    LimitSendWait(connection.fd(), std::chrono::seconds(1));
    const std::string request = readRequest(connection.fd());
    if (request.rfind(std::string("GET ") + kDescriptionPath + " ", 0) == 0) {
        ++m_descriptionRequests;
        if (m_device.fault == UpnpSimFault::kSlow) {
            m_heldConnections.push_back(
                std::move(connection));  // never answered, closed when the camera stops
            return;
        }
        SendAll(connection.fd(), replyText());  // ends early when the reader goes away or stalls
    } else if (!request.empty()) {
        SendAll(connection.fd(), httpReply("404 Not Found", ""));
    }
}

}  // namespace nodequest::sim
