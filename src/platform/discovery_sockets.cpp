#include "platform/discovery_sockets.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

constexpr const char* kLimitedBroadcast = "255.255.255.255";

// The interface holding the address, when it can carry broadcasts.
std::optional<std::string> broadcastInterfaceOf(const std::string& address) {
    const auto wanted = ParseDottedAddress(address);
    ifaddrs* list = nullptr;
    if (!wanted || ::getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::optional<std::string> name;
    for (const ifaddrs* entry = list; entry != nullptr && !name; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (in->sin_addr.s_addr == *wanted && (entry->ifa_flags & IFF_LOOPBACK) == 0) {
            name = entry->ifa_name;
        }
    }
    ::freeifaddrs(list);
    return name;
}

sockaddr_in socketAddress(std::uint32_t address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    return result;
}

bool setFlag(int fd, int option) {
    const int on = 1;
    return ::setsockopt(fd, SOL_SOCKET, option, &on, sizeof(on)) == 0;
}

void enlargeReceiveBuffer(int fd) {
    const int size = kReceiveBufferBytes;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) != 0) {
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    }
}

// A UDP socket with SO_REUSEADDR and SO_BROADCAST on, logging the failing step.
SocketHandle openBroadcastSocket(Log& log) {
    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM, 0));
    if (!socket.valid()) {
        log.printf("socket() error : %s\n", LastSocketError().c_str());
    } else if (!setFlag(socket.fd(), SO_REUSEADDR)) {
        log.printf("setsockopt(SO_REUSEADDR) error : %s\n", LastSocketError().c_str());
        socket.close();
    } else if (!setFlag(socket.fd(), SO_BROADCAST)) {
        log.printf("setsockopt(SO_BROADCAST) error : %s\n", LastSocketError().c_str());
        socket.close();
    }
    return socket;
}

// Binds as OpenBoundReceiveSocket describes; false with errno set on failure.
bool bindReceiver(int fd, const std::string& adapterAddress, int port) {
    const auto address = ParseDottedAddress(adapterAddress);
    if (!address) {
        errno = EADDRNOTAVAIL;
        return false;
    }
    sockaddr_in local = socketAddress(*address, port);
    // Without the right to tie a socket to an interface, the adapter's own address still gets the
    // answers sent to it directly.
    const auto interface = broadcastInterfaceOf(adapterAddress);
    if (interface && ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, interface->c_str(),
                                  static_cast<socklen_t>(interface->size())) == 0) {
        local.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
}

}  // namespace

int OpenBoundReceiveSocket(int port, const std::string& adapterAddress, SocketHandle& socket, Log& log) {
    log.printf("WIN 7[%s]\n", adapterAddress.c_str());
    socket = openBroadcastSocket(log);
    if (!socket.valid()) {
        return -1;
    }
    if (!bindReceiver(socket.fd(), adapterAddress, port)) {
        log.printf("bind() error : %s\n", LastSocketError().c_str());
        socket.close();
        return -1;
    }
    enlargeReceiveBuffer(socket.fd());
    return 0;
}

long SendDatagram(int socket, const std::string& destination, int port, const std::string& text) {
    const auto address = ParseDottedAddress(destination);
    if (!address && destination != kLimitedBroadcast) {
        errno = EDESTADDRREQ;
        return -1;
    }
    const sockaddr_in to = socketAddress(address ? *address : htonl(INADDR_BROADCAST), port);
    return ::sendto(socket, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

int SendDiscoveryPacket(int port, int socket, const std::string& destination, const std::string& text,
                        Log& log) {
    const long sent = SendDatagram(socket, destination, port, text);
    const int result = sent < 0 ? -1 : 0;
    log.printf("(result, len, pBuf) = (%d, %d, %s)\n", result, static_cast<int>(sent), text.c_str());
    if (result != 0) {
        log.printf("DM_SendUDP sendto() error : %s len=%d\n", LastSocketError().c_str(),
                   static_cast<int>(sent));
    }
    return result;
}

int OpenAdapterSendSocket(SocketHandle& socket, const std::string& adapterAddress, Log& log) {
    socket = openBroadcastSocket(log);
    const auto address = ParseDottedAddress(adapterAddress);
    if (!socket.valid() || !address) {
        socket.close();
        return -1;
    }
    const sockaddr_in local = socketAddress(*address, 0);
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        log.printf("bind() error : %s\n", LastSocketError().c_str());
        socket.close();
        return -1;
    }
    return 0;
}

int OpenAdapterReceiveSocket(SocketHandle& socket, const std::string& adapterAddress, int port, Log& log) {
    socket = openBroadcastSocket(log);
    if (!socket.valid()) {
        return -1;
    }
    if (!bindReceiver(socket.fd(), adapterAddress, port)) {
        log.printf("CreateRecvSocket[%s] SOCKET_ERROR\n", adapterAddress.c_str());
        socket.close();
        return -1;
    }
    enlargeReceiveBuffer(socket.fd());
    return 0;
}

}  // namespace nodequest
