#include "platform/listening_socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace nodequest {

const int kStreamSocket = SOCK_STREAM;
const int kDatagramSocket = SOCK_DGRAM;

SocketHandle BindSocket(int type, std::uint32_t address, int port) {
    SocketHandle socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = address;
    if (!socket.valid() || ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        const int error = errno;
        socket.close();
        errno = error;
    }
    return socket;
}

bool StartListening(const SocketHandle& socket, int backlog) {
    const int flags = ::fcntl(socket.fd(), F_GETFL);
    return flags >= 0 && ::fcntl(socket.fd(), F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::listen(socket.fd(), backlog) == 0;
}

int LocalPort(const SocketHandle& socket) {
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    return ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&bound), &length) == 0
               ? ntohs(bound.sin_port)
               : 0;
}

SocketHandle AcceptConnection(int listener) {
    int connection;
    do {
        connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    } while (connection < 0 && errno == EINTR);
    return SocketHandle(connection);
}

}  // namespace nodequest
