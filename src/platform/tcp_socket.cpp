#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace nodequest {

TcpSocket::~TcpSocket() {
    close();
}

bool TcpSocket::open(int& errorCode) {
    close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    errorCode = m_fd < 0 ? errno : 0;
    return m_fd >= 0;
}

bool TcpSocket::connect(std::uint32_t address, int port, std::chrono::milliseconds limit, int& errorCode) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr.s_addr = address;
    // Non-blocking while connecting, so an address that never answers costs at most `limit`.
    const int flags = ::fcntl(m_fd, F_GETFL, 0);
    ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    errorCode = 0;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        errorCode = errno;
        if (errorCode == EINPROGRESS) {
            errorCode = ETIMEDOUT;
            if (waitFor(POLLOUT, limit)) {
                socklen_t length = sizeof(errorCode);
                ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &errorCode, &length);
            }
        }
    }
    ::fcntl(m_fd, F_SETFL, flags);
    return errorCode == 0;
}

bool TcpSocket::waitWritable(std::chrono::milliseconds limit) {
    return waitFor(POLLOUT, limit);
}

bool TcpSocket::waitReadable(std::chrono::milliseconds limit) {
    return waitFor(POLLIN, limit);
}

bool TcpSocket::waitFor(short events, std::chrono::milliseconds limit) {
    pollfd entry{m_fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(limit.count()));
    } while (ready < 0 && errno == EINTR);
    // Errors and hang-ups count as ready: the following call reports them.
    return ready > 0;
}

long TcpSocket::send(const char* data, std::size_t count) {
    return static_cast<long>(::send(m_fd, data, count, MSG_NOSIGNAL));
}

long TcpSocket::receive(char* buffer, std::size_t capacity) {
    return static_cast<long>(::recv(m_fd, buffer, capacity, 0));
}

void TcpSocket::close() {
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace nodequest
