#pragma once

#include <atomic>
#include <string>

#include "sim/fleet.h"
#include "sim/tcp_listener.h"

namespace nodequest::sim {

// The fleet as a TCP relay: a flag-02 request is answered with one encoded text holding every
// device's answer, then the connection is closed.
class RelayTcpServer {
  public:
    RelayTcpServer(const Fleet& fleet, Log& log) : m_fleet(fleet), m_log(log) {}
    bool start(const std::string& address, int port = 6666);
    void stop() { m_listener.stop(); }
    int requestsAnswered() const { return m_answered; }

  private:
    void serve(int connection);

    const Fleet& m_fleet;
    Log& m_log;
    TcpListener m_listener;
    std::atomic<int> m_answered{0};
};

}  // namespace nodequest::sim
