#include "platform/socket_handle.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nodequest {
namespace {

// Errors and hang-ups count as ready: the call that follows reports them.
bool waitFor(int fd, short events, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    auto wait = limit;
    while (true) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(wait.count(), 0)));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
        wait = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    }
}

long finished(long result) {
    if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return SocketHandle::kWouldBlock;
    }
    return result;
}

}  // namespace

SocketHandle SocketHandle::OpenStream() {
    return SocketHandle(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

void SocketHandle::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

int SocketHandle::connect(std::uint32_t address, int port, std::chrono::milliseconds limit) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr.s_addr = address;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0) {
        return 0;
    }
    // A signal during the call leaves the connection going on in the background, as EINPROGRESS does.
    if (errno != EINPROGRESS && errno != EINTR) {
        return errno;
    }
    if (!waitWritable(limit)) {
        return ETIMEDOUT;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    return error;
}

bool SocketHandle::waitWritable(std::chrono::milliseconds limit) const {
    return waitFor(m_fd, POLLOUT, limit);
}

bool SocketHandle::waitReadable(std::chrono::milliseconds limit) const {
    return waitFor(m_fd, POLLIN, limit);
}

long SocketHandle::send(const char* data, std::size_t count) {
    long sent;
    do {
        sent = static_cast<long>(::send(m_fd, data, count, MSG_NOSIGNAL | MSG_DONTWAIT));
    } while (sent < 0 && errno == EINTR);
    return finished(sent);
}

long SocketHandle::receive(char* buffer, std::size_t capacity) {
    long received;
    do {
        received = static_cast<long>(::recv(m_fd, buffer, capacity, MSG_DONTWAIT));
    } while (received < 0 && errno == EINTR);
    return finished(received);
}

int LastSocketErrorCode() {
    return errno;
}

std::string SocketErrorText(int code) {
    return std::strerror(code);
}

bool SendAll(int fd, std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const long sent = ::send(fd, text.data() + offset, text.size() - offset, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        offset += static_cast<std::size_t>(sent);
    }
    return true;
}

bool WaitReadable(int fd, std::chrono::milliseconds wait) {
    pollfd entry{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & (POLLIN | POLLERR | POLLHUP)) != 0;
}

ConnectFailure ClassifyConnectError(int code) {
    switch (code) {
        case 0:
            return ConnectFailure::kNone;
        case ECONNREFUSED:
            return ConnectFailure::kRefused;
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
            return ConnectFailure::kNoRoute;
        case ETIMEDOUT:
            return ConnectFailure::kTimedOut;
        default:
            return ConnectFailure::kOther;
    }
}

}  // namespace nodequest
