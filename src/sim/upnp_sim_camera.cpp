#include "sim/upnp_sim_camera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "discovery/ssdp_message.h"
#include "platform/listening_socket.h"
#include "sim/upnp_description_xml.h"

namespace nodequest::sim {
namespace {

constexpr const char* kDescriptionPath = "/description.xml";
constexpr std::size_t kHugeBodyBytes = 4 << 20;
constexpr int kRequestWaitMs = 1000;

// Reads a request header; empty when none arrives within the wait.
std::string readRequest(int fd) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kRequestWaitMs) <= 0) {
            return {};
        }
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            return {};
        }
        request.append(buffer, static_cast<std::size_t>(count));
    }
    return request;
}

void sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t count = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;  // the reader went away or stalled past the send timeout
        }
        sent += static_cast<std::size_t>(count);
    }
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
    in_addr own{};
    if (::inet_pton(AF_INET, m_endpoint.address.c_str(), &own) != 1) {
        m_error = "not an IPv4 address: " + m_endpoint.address;
        return false;
    }
    in_addr listenAddress = own;
    if (m_endpoint.joinGroup) {
        listenAddress.s_addr = htonl(INADDR_ANY);
    }
    m_ssdpSocket = BindSocket(SOCK_DGRAM, listenAddress.s_addr, m_endpoint.ssdpPort);
    m_replySocket = BindSocket(SOCK_DGRAM, own.s_addr, 0);
    m_httpSocket = BindSocket(SOCK_STREAM, own.s_addr, m_endpoint.httpPort);
    bool ready = m_ssdpSocket.valid() && m_replySocket.valid() && m_httpSocket.valid() &&
                 StartListening(m_httpSocket, 16);
    if (ready && m_endpoint.joinGroup) {
        ip_mreq membership{};
        ::inet_pton(AF_INET, kSsdpGroup, &membership.imr_multiaddr);
        membership.imr_interface = own;
        ready = ::setsockopt(m_ssdpSocket.fd(), IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership,
                             sizeof(membership)) == 0;
    }
    if (!ready) {
        m_error = std::string("socket setup failed: ") + std::strerror(errno);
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
        pollfd entries[2] = {{m_ssdpSocket.fd(), POLLIN, 0}, {m_httpSocket.fd(), POLLIN, 0}};
        if (::poll(entries, 2, 50) <= 0) {
            continue;
        }
        if (entries[0].revents & POLLIN) {
            answerSearch();
        }
        if (entries[1].revents & POLLIN) {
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
    sockaddr_in source{};
    socklen_t length = sizeof(source);
    const ssize_t count = ::recvfrom(m_ssdpSocket.fd(), buffer, sizeof(buffer), 0,
                                     reinterpret_cast<sockaddr*>(&source), &length);
    if (count <= 0) {
        return;
    }
    const std::optional<std::string> target =
        ParseSsdpSearch(std::string_view(buffer, static_cast<std::size_t>(count)));
    if (!target || (*target != kSsdpRootDevice && *target != kSsdpAll)) {
        return;
    }
    const std::string answer = answerText();
    ::sendto(m_replySocket.fd(), answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&source),
             length);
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
    const timeval sendLimit{1, 0};
    ::setsockopt(connection.fd(), SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    const std::string request = readRequest(connection.fd());
    if (request.rfind(std::string("GET ") + kDescriptionPath + " ", 0) == 0) {
        ++m_descriptionRequests;
        if (m_device.fault == UpnpSimFault::kSlow) {
            m_heldConnections.push_back(
                std::move(connection));  // never answered, closed when the camera stops
            return;
        }
        sendAll(connection.fd(), replyText());
    } else if (!request.empty()) {
        sendAll(connection.fd(), httpReply("404 Not Found", ""));
    }
}

}  // namespace nodequest::sim
