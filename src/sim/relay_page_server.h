#pragma once

#include <atomic>
#include <string>

#include "sim/fleet.h"
#include "sim/tcp_listener.h"

namespace nodequest::sim {

// The fleet as an HTTP relay: GET /device.get?DeviceType=... answers the device page; anything else 404.
class RelayPageServer {
  public:
    RelayPageServer(const Fleet& fleet, Log& log) : m_fleet(fleet), m_log(log) {}
    bool start(const std::string& address, int port);
    void stop() { m_listener.stop(); }
    int pagesServed() const { return m_served; }

  private:
    void serve(int connection);

    const Fleet& m_fleet;
    Log& m_log;
    TcpListener m_listener;
    std::atomic<int> m_served{0};
};

}  // namespace nodequest::sim
