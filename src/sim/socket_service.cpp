#include "sim/socket_service.h"

#include <chrono>

namespace nodequest::sim {
namespace {

// How soon a stop request is noticed.
constexpr std::chrono::milliseconds kStopPoll{100};

}  // namespace

void SocketService::start(SocketHandle socket, std::function<void(int fd)> onReadable) {
    stop();
    m_socket = std::move(socket);
    m_stopping = false;
    m_worker = std::thread([this, onReadable = std::move(onReadable)] {
        while (!m_stopping) {
            if (WaitReadable(m_socket.fd(), kStopPoll)) {
                onReadable(m_socket.fd());
            }
        }
    });
}

void SocketService::stop() {
    m_stopping = true;
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_socket.close();
}

}  // namespace nodequest::sim
