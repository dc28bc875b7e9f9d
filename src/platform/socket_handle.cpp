#include "platform/socket_handle.h"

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

std::string LastSocketError() {
    return SocketErrorText(LastSocketErrorCode());
}

}  // namespace nodequest
