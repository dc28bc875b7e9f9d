#include "platform/tcp_connect.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace nodequest {
namespace {

bool setBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

bool finishConnect(int fd, std::chrono::milliseconds limit) {
    pollfd entry{fd, POLLOUT, 0};
    if (::poll(&entry, 1, static_cast<int>(limit.count())) <= 0) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}  // namespace

TcpConnectStatus ConnectTcp(std::uint32_t address, int port, std::chrono::milliseconds limit,
                            SocketHandle& socket) {
    socket = SocketHandle(::socket(AF_INET, SOCK_STREAM, 0));
    if (!socket.valid()) {
        return TcpConnectStatus::kSocketFailed;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = address;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    setBlocking(socket.fd(), false);
    const int started = ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&peer), sizeof(peer));
    const bool connected = started == 0 || (errno == EINPROGRESS && finishConnect(socket.fd(), limit));
    if (!connected || !setBlocking(socket.fd(), true)) {
        socket.close();
        return TcpConnectStatus::kConnectFailed;
    }
    timeval timeout{static_cast<time_t>(limit.count() / 1000),
                    static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    return TcpConnectStatus::kConnected;
}

}  // namespace nodequest
