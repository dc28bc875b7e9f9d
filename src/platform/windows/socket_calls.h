#pragma once

// What every socket file of the Windows backend shares. Our sockets travel as int (SocketHandle::fd());
// a SOCKET is a kernel handle value, far below 2^31, so it fits, and INVALID_SOCKET becomes -1.

#include <mswsock.h>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace nodequest {

// Starts Winsock once per process, before the first socket call; it stays up until the process ends.
inline void EnsureWinsock() {
    [[maybe_unused]] static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
}

inline SOCKET AsSocket(int fd) {
    return fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(fd);
}

inline int AsDescriptor(SOCKET socket) {
    return socket == INVALID_SOCKET ? -1 : static_cast<int>(socket);
}

// A new IPv4 socket that programs this one starts do not inherit; -1 (WSAGetLastError tells why) on
// failure. A datagram socket does not report the ICMP "port unreachable" an earlier send brought back as a
// failed receive (WSAECONNRESET), which Windows does by default and POSIX systems do not: one device port
// without a listener would otherwise break the receive loop of a search.
inline int OpenSocket(int type, int protocol) {
    EnsureWinsock();
    const SOCKET socket =
        ::WSASocketW(AF_INET, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket != INVALID_SOCKET && type == SOCK_DGRAM) {
        BOOL report = FALSE;
        DWORD returned = 0;
        ::WSAIoctl(socket, SIO_UDP_CONNRESET, &report, sizeof(report), nullptr, 0, &returned, nullptr,
                   nullptr);
    }
    return AsDescriptor(socket);
}

inline bool SetNonBlocking(int fd, bool on) {
    u_long mode = on ? 1 : 0;
    return ::ioctlsocket(AsSocket(fd), FIONBIO, &mode) == 0;
}

inline sockaddr_in SocketAddress(unsigned long address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address;
    result.sin_port = htons(static_cast<u_short>(port));
    return result;
}

}  // namespace nodequest
