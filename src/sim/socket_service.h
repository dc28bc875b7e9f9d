#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/socket_handle.h"

namespace nodequest::sim {

// The wildcard address services bind to when none is given; the same in either byte order.
constexpr std::uint32_t kAnyAddress = 0;

// A bound socket served on its own thread: the handler runs each time the socket is readable, until
// stop. Every simulated service (discovery, relay, later CGI and UPnP) runs on one of these.
class SocketService {
  public:
    SocketService() = default;
    SocketService(const SocketService&) = delete;
    SocketService& operator=(const SocketService&) = delete;
    ~SocketService() { stop(); }

    void start(SocketHandle socket, std::function<void(int fd)> onReadable);
    void stop();

  private:
    SocketHandle m_socket;
    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
};

}  // namespace nodequest::sim
