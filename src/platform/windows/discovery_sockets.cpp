#include "platform/discovery_sockets.h"

#include "platform/ipv4.h"
#include "platform/windows/socket_calls.h"

namespace nodequest {
namespace {

constexpr const char* kLimitedBroadcast = "255.255.255.255";

// Windows' default of 64 KiB drops answers when a large site answers at once; the buffer is asked for
// per socket, so it stays at 4 MiB rather than Linux's eight.
constexpr int kWindowsReceiveBufferBytes = 4 * 1024 * 1024;

bool setFlag(int fd, int option) {
    const BOOL on = TRUE;
    return ::setsockopt(AsSocket(fd), SOL_SOCKET, option, reinterpret_cast<const char*>(&on), sizeof(on)) ==
           0;
}

void enlargeReceiveBuffer(int fd) {
    const int size = kWindowsReceiveBufferBytes;
    ::setsockopt(AsSocket(fd), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof(size));
}

// A UDP socket with SO_REUSEADDR and SO_BROADCAST on, logging the failing step. SO_REUSEADDR lets the
// discovery ports be shared on one machine: the tool beside a simulated fleet or a second copy of the
// tool, each getting the broadcasts; on Windows it would also let another program take datagrams sent to
// the port, which the discovery protocol, open to anyone on the network, does not guard against anyway.
SocketHandle openBroadcastSocket(Log& log) {
    SocketHandle socket(OpenSocket(SOCK_DGRAM, IPPROTO_UDP));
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

// Windows hands a broadcast that arrives on an interface to the sockets bound to that interface's own
// address, so the adapter's address alone ties the socket to the adapter (there is no SO_BINDTODEVICE).
bool bindTo(int fd, const std::string& adapterAddress, int port) {
    const auto address = ParseDottedAddress(adapterAddress);
    if (!address) {
        ::WSASetLastError(WSAEADDRNOTAVAIL);
        return false;
    }
    const sockaddr_in local = SocketAddress(*address, port);
    return ::bind(AsSocket(fd), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
}

}  // namespace

int OpenBoundReceiveSocket(int port, const std::string& adapterAddress, SocketHandle& socket, Log& log) {
    log.printf("WIN 7[%s]\n", adapterAddress.c_str());
    socket = openBroadcastSocket(log);
    if (!socket.valid()) {
        return -1;
    }
    if (!bindTo(socket.fd(), adapterAddress, port)) {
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
        ::WSASetLastError(WSAEDESTADDRREQ);
        return -1;
    }
    const sockaddr_in to = SocketAddress(address ? *address : htonl(INADDR_BROADCAST), port);
    return ::sendto(AsSocket(socket), text.data(), static_cast<int>(text.size()), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof(to));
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
    if (!socket.valid()) {
        return -1;
    }
    if (!bindTo(socket.fd(), adapterAddress, 0)) {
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
    if (!bindTo(socket.fd(), adapterAddress, port)) {
        log.printf("CreateRecvSocket[%s] SOCKET_ERROR\n", adapterAddress.c_str());
        socket.close();
        return -1;
    }
    enlargeReceiveBuffer(socket.fd());
    return 0;
}

}  // namespace nodequest
