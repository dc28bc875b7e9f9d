#include "platform/datagram_routing.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace nodequest {
namespace {

SOCKET handle(int socket) {
    return static_cast<SOCKET>(socket);
}

sockaddr_in socketAddress(std::uint32_t address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<u_short>(port));
    result.sin_addr.s_addr = address;
    return result;
}

}  // namespace

// Winsock chooses the source of a datagram only from the socket's own address; the datagram leaves from
// the address the socket is bound to.
long SendDatagramFrom(int socket, std::uint32_t, std::uint32_t address, int port, std::string_view bytes) {
    const sockaddr_in to = socketAddress(address, port);
    return ::sendto(handle(socket), bytes.data(), static_cast<int>(bytes.size()), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

void EnlargeSendBuffer(int socket) {
    const int size = 4 * 1024 * 1024;
    ::setsockopt(handle(socket), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof(size));
}

bool JoinMulticastGroup(int socket, std::uint32_t group, std::uint32_t adapterAddress) {
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = group;
    membership.imr_interface.s_addr = adapterAddress;
    return ::setsockopt(handle(socket), IPPROTO_IP, IP_ADD_MEMBERSHIP,
                        reinterpret_cast<const char*>(&membership), sizeof(membership)) == 0;
}

}  // namespace nodequest
