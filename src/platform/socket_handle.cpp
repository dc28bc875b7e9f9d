#include "platform/socket_handle.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nodequest {

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

int SocketHandle::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void SocketHandle::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::string LastSocketError() {
    return std::strerror(errno);
}

bool SendAll(int fd, std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const long sent = ::send(fd, text.data() + offset, text.size() - offset, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        offset += static_cast<std::size_t>(sent);
    }
    return true;
}

bool WaitReadable(int fd, std::chrono::milliseconds wait) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
    return ready > 0 && (entry.revents & (POLLIN | POLLERR | POLLHUP)) != 0;
}

}  // namespace nodequest
