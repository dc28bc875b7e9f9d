#include "sim/upnp_sim_camera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "discovery/ssdp_message.h"
#include "sim/upnp_description_xml.h"

namespace nodequest::sim {
namespace {

constexpr const char* kDescriptionPath = "/description.xml";
constexpr std::size_t kHugeBodyBytes = 4 << 20;
constexpr int kRequestWaitMs = 1000;

sockaddr_in socketAddress(in_addr address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr = address;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    return result;
}

// The port a bound socket got; 0 when it cannot be read.
int boundPort(int fd) {
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0 ? ntohs(bound.sin_port) : 0;
}

int boundSocket(int type, sockaddr_in address) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

void closeSocket(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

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
    m_ssdpSocket = boundSocket(SOCK_DGRAM, socketAddress(listenAddress, m_endpoint.ssdpPort));
    m_replySocket = boundSocket(SOCK_DGRAM, socketAddress(own, 0));
    m_httpSocket = boundSocket(SOCK_STREAM, socketAddress(own, m_endpoint.httpPort));
    bool ready =
        m_ssdpSocket >= 0 && m_replySocket >= 0 && m_httpSocket >= 0 && ::listen(m_httpSocket, 16) == 0;
    if (ready && m_endpoint.joinGroup) {
        ip_mreq membership{};
        ::inet_pton(AF_INET, kSsdpGroup, &membership.imr_multiaddr);
        membership.imr_interface = own;
        ready =
            ::setsockopt(m_ssdpSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof(membership)) == 0;
    }
    if (!ready) {
        m_error = std::string("socket setup failed: ") + std::strerror(errno);
        stop();
        return false;
    }
    m_httpPort = boundPort(m_httpSocket);
    m_ssdpPort = boundPort(m_ssdpSocket);
    m_stopping = false;
    m_thread = std::thread(&UpnpSimCamera::run, this);
    return true;
}

void UpnpSimCamera::stop() {
    m_stopping = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    closeSocket(m_ssdpSocket);
    closeSocket(m_replySocket);
    closeSocket(m_httpSocket);
    for (int& fd : m_heldConnections) {
        closeSocket(fd);
    }
    m_heldConnections.clear();
}

std::string UpnpSimCamera::location() const {
    return "http://" + m_endpoint.address + ":" + std::to_string(m_httpPort) + kDescriptionPath;
}

void UpnpSimCamera::run() {
    while (!m_stopping) {
        pollfd entries[2] = {{m_ssdpSocket, POLLIN, 0}, {m_httpSocket, POLLIN, 0}};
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
    const ssize_t count =
        ::recvfrom(m_ssdpSocket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&source), &length);
    if (count <= 0) {
        return;
    }
    const std::optional<std::string> target =
        ParseSsdpSearch(std::string_view(buffer, static_cast<std::size_t>(count)));
    if (!target || (*target != kSsdpRootDevice && *target != kSsdpAll)) {
        return;
    }
    const std::string answer = answerText();
    ::sendto(m_replySocket, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&source),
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
    int connection = ::accept4(m_httpSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        return;
    }
    const timeval sendLimit{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    const std::string request = readRequest(connection);
    if (request.rfind(std::string("GET ") + kDescriptionPath + " ", 0) == 0) {
        ++m_descriptionRequests;
        if (m_device.fault == UpnpSimFault::kSlow) {
            m_heldConnections.push_back(connection);  // never answered, closed when the camera stops
            return;
        }
        sendAll(connection, replyText());
    } else if (!request.empty()) {
        sendAll(connection, httpReply("404 Not Found", ""));
    }
    closeSocket(connection);
}

}  // namespace nodequest::sim
