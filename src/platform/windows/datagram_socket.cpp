#include "platform/datagram_socket.h"

#include <algorithm>
#include <climits>

#include "platform/ipv4.h"
#include "platform/windows/socket_calls.h"

namespace nodequest {
namespace {

// Windows' default of 64 KiB drops answers when a large site answers at once; 4 MiB keeps them.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

template <typename Value>
bool setOption(int socket, int level, int option, const Value& value) {
    return ::setsockopt(AsSocket(socket), level, option, reinterpret_cast<const char*>(&value),
                        sizeof(value)) == 0;
}

}  // namespace

SocketHandle OpenDatagramSocket() {
    return SocketHandle(OpenSocket(SOCK_DGRAM, IPPROTO_UDP));
}

// Besides sharing the discovery ports with a simulated fleet or a second copy of the tool on this machine
// (each getting the broadcasts), SO_REUSEADDR on Windows lets another program bind the port and take
// datagrams sent to it directly; the discovery protocol, open to anyone on the network, does not guard
// against that anyway. SO_EXCLUSIVEADDRUSE would make the second copy fail to search.
bool AllowAddressReuse(int socket) {
    return setOption(socket, SOL_SOCKET, SO_REUSEADDR, BOOL{TRUE});
}

bool AllowBroadcast(int socket) {
    return setOption(socket, SOL_SOCKET, SO_BROADCAST, BOOL{TRUE});
}

bool BindToAddress(int socket, std::uint32_t address, int port) {
    const sockaddr_in local = SocketAddress(address, port);
    return ::bind(AsSocket(socket), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
}

// Windows hands a broadcast arriving on an interface to the sockets bound to that interface's own address,
// so the adapter's address alone ties the socket to the adapter; there is no SO_BINDTODEVICE, and a
// wildcard socket could not tell the adapters apart.
bool BindToAdapter(int socket, const std::string& adapterAddress, int port) {
    const auto address = ParseDottedAddress(adapterAddress);
    if (!address) {
        ::WSASetLastError(WSAEADDRNOTAVAIL);
        return false;
    }
    return BindToAddress(socket, *address, port);
}

void EnlargeReceiveBuffer(int socket) {
    setOption(socket, SOL_SOCKET, SO_RCVBUF, int{kReceiveBufferBytes});
}

SocketHandle OpenMulticastSocket(std::uint32_t adapterAddress, int ttl, bool loopBack) {
    SocketHandle socket = OpenDatagramSocket();
    in_addr local{};
    local.s_addr = adapterAddress;
    if (!socket.valid() || !SetNonBlocking(socket.fd(), true) ||
        !BindToAddress(socket.fd(), adapterAddress, 0) ||
        !setOption(socket.fd(), IPPROTO_IP, IP_MULTICAST_IF, local) ||
        !setOption(socket.fd(), IPPROTO_IP, IP_MULTICAST_TTL, DWORD(ttl)) ||
        !setOption(socket.fd(), IPPROTO_IP, IP_MULTICAST_LOOP, DWORD(loopBack ? 1 : 0))) {
        const int error = ::WSAGetLastError();
        socket.close();
        ::WSASetLastError(error);
    }
    return socket;
}

long SendDatagramTo(int socket, std::uint32_t address, int port, std::string_view bytes) {
    const sockaddr_in to = SocketAddress(address, port);
    return ::sendto(AsSocket(socket), bytes.data(),
                    static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

// A datagram longer than the buffer fails with WSAEMSGSIZE on Windows, its start in the buffer and the rest
// gone; POSIX systems return the cut datagram, and so does this.
long ReceiveDatagram(int socket, char* buffer, std::size_t capacity, DatagramSource* source) {
    sockaddr_in from{};
    int fromLength = sizeof(from);
    const int size = static_cast<int>(std::min<std::size_t>(capacity, INT_MAX));
    int count =
        ::recvfrom(AsSocket(socket), buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (count == SOCKET_ERROR && ::WSAGetLastError() == WSAEMSGSIZE) {
        count = size;
    }
    if (count >= 0 && source != nullptr) {
        *source = {from.sin_addr.s_addr, ntohs(from.sin_port)};
    }
    return count;
}

}  // namespace nodequest
