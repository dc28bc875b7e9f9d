#include "sim/tcp_listener.h"

#include "platform/connection_io.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"

namespace nodequest::sim {

bool TcpListener::start(const std::string& address, int port, Handler handler, Log& log) {
    SocketHandle socket = BindSocket(kStreamSocket, ParseDottedAddress(address).value_or(kAnyAddress), port);
    if (!socket.valid() || !StartListening(socket, 64)) {
        log.printf("tcp listener: cannot listen on %s:%d: %s\n", address.c_str(), port,
                   LastSocketError().c_str());
        socket.close();
        return false;
    }
    m_service.start(std::move(socket), [handler = std::move(handler)](int fd) {
        const SocketHandle connection = AcceptConnection(fd);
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
        const long received = ReceiveSome(connection, chunk, sizeof(chunk));
        if (received <= 0) {
            break;
        }
        request.append(chunk, static_cast<std::size_t>(received));
    }
    return request;
}

void StopServing(std::atomic<bool>& stopping, std::thread& thread, SocketHandle& listener) {
    stopping.store(true);
    if (thread.joinable()) {
        thread.join();
    }
    listener.close();
}

}  // namespace nodequest::sim
