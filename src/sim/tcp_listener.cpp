#include "sim/tcp_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ipv4.h"

namespace nodequest::sim {

bool TcpListener::start(const std::string& address, int port, Handler handler, Log& log) {
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM, 0));
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = ParseDottedAddress(address).value_or(htonl(INADDR_ANY));
    if (!socket.valid() || ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        ::listen(socket.fd(), 64) != 0) {
        log.printf("tcp listener: cannot listen on %s:%d: %s\n", address.c_str(), port,
                   LastSocketError().c_str());
        socket.close();
        return false;
    }
    m_service.start(std::move(socket), [handler = std::move(handler)](int fd) {
        SocketHandle connection(::accept(fd, nullptr, nullptr));
        if (connection.valid()) {
            handler(connection.fd());
        }
    });
    return true;
}

std::string ReadRequest(int connection, std::chrono::milliseconds wait, std::size_t cap,
                        const std::function<bool(const std::string&)>& complete) {
    std::string request;
    char chunk[4096];
    while (request.size() < cap && !complete(request) && WaitReadable(connection, wait)) {
        const long received = ::recv(connection, chunk, sizeof(chunk), 0);
        if (received <= 0) {
            break;
        }
        request.append(chunk, static_cast<std::size_t>(received));
    }
    return request;
}

void StopServing(std::atomic<bool>& stopping, std::thread& thread, int& listener) {
    stopping.store(true);
    if (thread.joinable()) {
        thread.join();
    }
    if (listener >= 0) {
        ::close(listener);
        listener = -1;
    }
}

void ResetOnClose(int connection) {
    const linger abort{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
}

}  // namespace nodequest::sim
