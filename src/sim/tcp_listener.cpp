#include "sim/tcp_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/ipv4.h"

namespace nodequest::sim {
namespace {

constexpr std::chrono::milliseconds kStopPoll{100};

}  // namespace

bool TcpListener::start(const std::string& address, int port, Handler handler, Log& log) {
    m_socket = SocketHandle(::socket(AF_INET, SOCK_STREAM, 0));
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = ParseDottedAddress(address).value_or(htonl(INADDR_ANY));
    if (!m_socket.valid() || ::setsockopt(m_socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        ::bind(m_socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        ::listen(m_socket.fd(), 64) != 0) {
        log.printf("tcp listener: cannot listen on %s:%d: %s\n", address.c_str(), port,
                   LastSocketError().c_str());
        m_socket.close();
        return false;
    }
    m_handler = std::move(handler);
    m_stopping = false;
    m_worker = std::thread([this] { run(); });
    return true;
}

void TcpListener::stop() {
    m_stopping = true;
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_socket.close();
}

void TcpListener::run() {
    while (!m_stopping) {
        if (!WaitReadable(m_socket.fd(), kStopPoll)) {
            continue;
        }
        SocketHandle connection(::accept(m_socket.fd(), nullptr, nullptr));
        if (connection.valid()) {
            m_handler(connection.fd());
        }
    }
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

bool SendAll(int connection, const std::string& text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const long sent = ::send(connection, text.data() + offset, text.size() - offset, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        offset += static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace nodequest::sim
