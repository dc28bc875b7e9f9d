#include "sim/discovery_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>

#include "platform/ipv4.h"
#include "sim/request_flag.h"
#include "sim/setup_handler.h"

namespace nodequest::sim {
namespace {

bool isLoopback(const sockaddr_in& address) {
    return (ntohl(address.sin_addr.s_addr) >> 24) == 127;
}

// Sends from the given source address; the kernel picks one when that address is not local.
void sendFrom(int fd, const std::string& source, const sockaddr_in& to, const std::string& payload) {
    iovec data{const_cast<char*>(payload.data()), payload.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof(to);
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (const auto address = ParseDottedAddress(source)) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = *address;
        std::memcpy(CMSG_DATA(header), &info, sizeof(info));
    }
    if (::sendmsg(fd, &message, 0) < 0 && message.msg_control != nullptr) {
        message.msg_control = nullptr;
        message.msg_controllen = 0;
        ::sendmsg(fd, &message, 0);
    }
}

}  // namespace

DiscoveryResponder::DiscoveryResponder(const Fleet& fleet, ResponderOptions options, Log& log)
    : m_fleet(fleet), m_options(std::move(options)), m_log(log) {}

bool DiscoveryResponder::start() {
    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM, 0));
    const int on = 1;
    const auto address = ParseDottedAddress(m_options.bindAddress);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(m_options.devicePort));
    local.sin_addr.s_addr = address.value_or(htonl(INADDR_ANY));
    const int size = 4 * 1024 * 1024;
    if (!socket.valid() || ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        ::setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0 ||
        ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        m_log.printf("discovery responder: cannot bind %s:%d: %s\n", m_options.bindAddress.c_str(),
                     m_options.devicePort, LastSocketError().c_str());
        socket.close();
        return false;
    }
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof(size));
    m_fd = socket.fd();
    m_service.start(std::move(socket), [this](int fd) { receive(fd); });
    return true;
}

void DiscoveryResponder::stop() {
    m_service.stop();
}

void DiscoveryResponder::receive(int fd) {
    static thread_local std::vector<char> buffer(kPacketBufferSize);
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    const long length =
        ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length > 0) {
        handle(std::string(buffer.data(), static_cast<std::size_t>(length)), from);
    }
}

Fleet DiscoveryResponder::fleet() const {
    std::lock_guard lock(m_fleetMutex);
    return m_fleet;
}

void DiscoveryResponder::handle(const std::string& datagram, const sockaddr_in& from) {
    char sender[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, sender, sizeof(sender));
    const auto flag = RequestFlag(datagram);
    const bool known =
        flag && (*flag == kFlagSearch || *flag == kFlagRelayedSearch || *flag == kFlagNetworkSetup);
    if (!known) {
        ++m_datagramsIgnored;
        m_log.printf("discovery responder: ignored %zu bytes from %s:%d\n", datagram.size(), sender,
                     ntohs(from.sin_port));
        return;
    }
    m_log.printf("discovery responder: flag %02d %s from %s:%d\n", *flag,
                 *flag == kFlagNetworkSetup ? "setup" : "search", sender, ntohs(from.sin_port));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(m_options.toolPort));
    to.sin_addr.s_addr = isLoopback(from) ? from.sin_addr.s_addr : htonl(INADDR_BROADCAST);
    if (*flag == kFlagNetworkSetup) {
        answerSetup(datagram, to);
    } else {
        answerSearch(to);
    }
}

void DiscoveryResponder::answerSearch(const sockaddr_in& to) {
    std::lock_guard lock(m_fleetMutex);
    for (const auto& device : m_fleet.devices) {
        sendFrom(m_fd, device.address, to, DeviceAnswerPayload(device, m_fleet));
    }
    ++m_searchesAnswered;
}

void DiscoveryResponder::answerSetup(const std::string& datagram, const sockaddr_in& to) {
    std::vector<char> plain(kPacketBufferSize);
    DecodeDiscoveryPayload(datagram, plain.data(), plain.size());
    std::lock_guard lock(m_fleetMutex);
    const auto handling = HandleSetupRequest(plain.data(), m_fleet);
    if (!handling) {
        m_log.printf("discovery responder: setup request for no device of this fleet\n");
        return;
    }
    static constexpr const char* kVerdicts[] = {"applied", "ErrorIDPW", "ErrorCmd"};
    const SimDevice& device = m_fleet.devices[handling->deviceIndex];
    m_log.printf("discovery responder: setup of %s %s\n", std::string(fieldText(device.record.mac)).c_str(),
                 kVerdicts[handling->verdict]);
    sendFrom(m_fd, device.address, to, EncodePlainTexts(handling->answerText + '\0'));
    ++m_setupsHandled;
}

}  // namespace nodequest::sim
