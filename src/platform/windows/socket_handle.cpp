#include "platform/socket_handle.h"

#include <algorithm>
#include <climits>

#include "platform/windows/socket_calls.h"
#include "platform/windows/wide_text.h"

namespace nodequest {
namespace {

// select rather than WSAPoll: before Windows 10 2004, WSAPoll never reported a refused connection. A
// socket in the exception set (a failed connect) counts as ready: the call that follows reports it.
bool waitFor(int fd, bool writable, std::chrono::milliseconds limit) {
    const SOCKET socket = AsSocket(fd);
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    const long long milliseconds = std::max<long long>(limit.count(), 0);
    timeval wait{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000 * 1000)};
    const int count = ::select(0, writable ? nullptr : &ready, writable ? &ready : nullptr, &failed, &wait);
    return count > 0;
}

int chunkSize(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

long finished(int result) {
    if (result == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) {
        return SocketHandle::kWouldBlock;
    }
    return result;
}

}  // namespace

SocketHandle SocketHandle::OpenStream() {
    SocketHandle socket(OpenSocket(SOCK_STREAM, IPPROTO_TCP));
    if (socket.valid() && !SetNonBlocking(socket.fd(), true)) {
        const int error = ::WSAGetLastError();
        socket.close();
        ::WSASetLastError(error);
    }
    return socket;
}

void SocketHandle::close() {
    if (m_fd >= 0) {
        ::closesocket(AsSocket(m_fd));
        m_fd = -1;
    }
}

int SocketHandle::connect(std::uint32_t address, int port, std::chrono::milliseconds limit) {
    if (!valid()) {
        return WSAENOTSOCK;
    }
    const sockaddr_in peer = SocketAddress(address, port);
    if (::connect(AsSocket(m_fd), reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0) {
        return 0;
    }
    const int error = ::WSAGetLastError();
    if (error != WSAEWOULDBLOCK && error != WSAEINPROGRESS) {
        return error;
    }
    if (!waitWritable(limit)) {
        return WSAETIMEDOUT;
    }
    int outcome = 0;
    int length = sizeof(outcome);
    if (::getsockopt(AsSocket(m_fd), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&outcome), &length) != 0) {
        return ::WSAGetLastError();
    }
    return outcome;
}

bool SocketHandle::waitWritable(std::chrono::milliseconds limit) const {
    return waitFor(m_fd, true, limit);
}

bool SocketHandle::waitReadable(std::chrono::milliseconds limit) const {
    return waitFor(m_fd, false, limit);
}

long SocketHandle::send(const char* data, std::size_t count) {
    return finished(::send(AsSocket(m_fd), data, chunkSize(count), 0));
}

long SocketHandle::receive(char* buffer, std::size_t capacity) {
    return finished(::recv(AsSocket(m_fd), buffer, chunkSize(capacity), 0));
}

int LastSocketErrorCode() {
    return ::WSAGetLastError();
}

std::string SocketErrorText(int code) {
    return SystemErrorText(static_cast<unsigned long>(code));
}

bool SendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const int sent = ::send(AsSocket(fd), text.data(), chunkSize(text.size()), 0);
        if (sent <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool WaitReadable(int fd, std::chrono::milliseconds wait) {
    return waitFor(fd, false, wait);
}

ConnectFailure ClassifyConnectError(int code) {
    switch (code) {
        case 0:
            return ConnectFailure::kNone;
        case WSAECONNREFUSED:
            return ConnectFailure::kRefused;
        case WSAENETUNREACH:
        case WSAEHOSTUNREACH:
        case WSAENETDOWN:
        case WSAEHOSTDOWN:
            return ConnectFailure::kNoRoute;
        case WSAETIMEDOUT:
            return ConnectFailure::kTimedOut;
        default:
            return ConnectFailure::kOther;
    }
}

}  // namespace nodequest
