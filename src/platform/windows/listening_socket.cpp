#include "platform/listening_socket.h"

#include "platform/windows/socket_calls.h"

namespace nodequest {

const int kStreamSocket = SOCK_STREAM;
const int kDatagramSocket = SOCK_DGRAM;

namespace {

// SO_REUSEADDR on Windows lets any later socket take over a bound port, so a stream listener asks for the
// port to itself instead. Datagram sockets keep SO_REUSEADDR: there it lets several receivers share a port,
// as the simulated cameras on the SSDP port do, which is what it means on Linux too.
int addressOption(int type) {
    return type == SOCK_STREAM ? SO_EXCLUSIVEADDRUSE : SO_REUSEADDR;
}

}  // namespace

SocketHandle BindSocket(int type, std::uint32_t address, int port) {
    SocketHandle socket(OpenSocket(type, 0));
    const BOOL on = TRUE;
    const sockaddr_in local = SocketAddress(address, port);
    if (!socket.valid() ||
        ::setsockopt(AsSocket(socket.fd()), SOL_SOCKET, addressOption(type),
                     reinterpret_cast<const char*>(&on), sizeof(on)) != 0 ||
        ::bind(AsSocket(socket.fd()), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        const int error = ::WSAGetLastError();
        socket.close();
        ::WSASetLastError(error);
    }
    return socket;
}

bool StartListening(const SocketHandle& socket, int backlog) {
    return SetNonBlocking(socket.fd(), true) && ::listen(AsSocket(socket.fd()), backlog) == 0;
}

int LocalPort(const SocketHandle& socket) {
    sockaddr_in bound{};
    int length = sizeof(bound);
    return ::getsockname(AsSocket(socket.fd()), reinterpret_cast<sockaddr*>(&bound), &length) == 0
               ? ntohs(bound.sin_port)
               : 0;
}

// An accepted socket takes over the listener's modes; it is made blocking and private to this process here
// whatever they were.
SocketHandle AcceptConnection(int listener) {
    SocketHandle connection(AsDescriptor(::accept(AsSocket(listener), nullptr, nullptr)));
    if (connection.valid()) {
        ::SetHandleInformation(reinterpret_cast<HANDLE>(AsSocket(connection.fd())), HANDLE_FLAG_INHERIT, 0);
        SetNonBlocking(connection.fd(), false);
    }
    return connection;
}

}  // namespace nodequest
