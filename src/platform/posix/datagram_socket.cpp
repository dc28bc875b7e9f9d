#include "platform/datagram_socket.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

// Linux doubles what is asked for; the kernel's own limit applies unless the process may exceed it.
constexpr int kReceiveBufferBytes = 8 * 1024 * 1024;

sockaddr_in socketAddress(std::uint32_t address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    return result;
}

bool setFlag(int socket, int level, int option) {
    const int on = 1;
    return ::setsockopt(socket, level, option, &on, sizeof(on)) == 0;
}

// The interface holding the address, when it can carry broadcasts.
std::optional<std::string> broadcastInterfaceOf(std::uint32_t address) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::optional<std::string> name;
    for (const ifaddrs* entry = list; entry != nullptr && !name; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (in->sin_addr.s_addr == address && (entry->ifa_flags & IFF_LOOPBACK) == 0) {
            name = entry->ifa_name;
        }
    }
    ::freeifaddrs(list);
    return name;
}

}  // namespace

SocketHandle OpenDatagramSocket() {
    return SocketHandle(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

bool AllowAddressReuse(int socket) {
    return setFlag(socket, SOL_SOCKET, SO_REUSEADDR);
}

bool AllowBroadcast(int socket) {
    return setFlag(socket, SOL_SOCKET, SO_BROADCAST);
}

bool BindToAddress(int socket, std::uint32_t address, int port) {
    const sockaddr_in local = socketAddress(address, port);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
}

// Bound to the wildcard address and tied to the adapter's interface; an address without a
// broadcast-capable interface (loopback) is bound directly.
bool BindToAdapter(int socket, const std::string& adapterAddress, int port) {
    const auto address = ParseDottedAddress(adapterAddress);
    if (!address) {
        errno = EADDRNOTAVAIL;
        return false;
    }
    // Without the right to tie a socket to an interface, the adapter's own address still gets the
    // answers sent to it directly.
    const auto interface = broadcastInterfaceOf(*address);
    if (interface && ::setsockopt(socket, SOL_SOCKET, SO_BINDTODEVICE, interface->c_str(),
                                  static_cast<socklen_t>(interface->size())) == 0) {
        return BindToAddress(socket, htonl(INADDR_ANY), port);
    }
    return BindToAddress(socket, *address, port);
}

void EnlargeReceiveBuffer(int socket) {
    const int size = kReceiveBufferBytes;
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) != 0) {
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    }
}

SocketHandle OpenMulticastSocket(std::uint32_t adapterAddress, int ttl, bool loopBack) {
    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    in_addr local{};
    local.s_addr = adapterAddress;
    const unsigned char hops = static_cast<unsigned char>(ttl);
    const unsigned char loop = loopBack ? 1 : 0;
    if (!socket.valid() || !BindToAddress(socket.fd(), adapterAddress, 0) ||
        ::setsockopt(socket.fd(), IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof(local)) != 0 ||
        ::setsockopt(socket.fd(), IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof(hops)) != 0 ||
        ::setsockopt(socket.fd(), IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof(loop)) != 0) {
        const int error = errno;
        socket.close();
        errno = error;
    }
    return socket;
}

long SendDatagramTo(int socket, std::uint32_t address, int port, std::string_view bytes) {
    const sockaddr_in to = socketAddress(address, port);
    return ::sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                    sizeof(to));
}

long ReceiveDatagram(int socket, char* buffer, std::size_t capacity, DatagramSource* source) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    const long count =
        ::recvfrom(socket, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (count >= 0 && source != nullptr) {
        *source = {from.sin_addr.s_addr, ntohs(from.sin_port)};
    }
    return count;
}

}  // namespace nodequest
