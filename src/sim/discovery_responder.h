#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/datagram_socket.h"
#include "platform/log.h"
#include "platform/socket_handle.h"
#include "sim/fleet.h"
#include "sim/socket_service.h"

namespace nodequest::sim {

struct ResponderOptions {
    std::string bindAddress = "0.0.0.0";
    int devicePort = 6666;
    int toolPort = 6667;
};

// Answers flag-00 and flag-02 searches for every device of its copy of the fleet with its flag-01 packet,
// sent from the device's own address by limited broadcast to the tool port, as a device on any subnet would.
// A search arriving over loopback, where broadcast does not exist, is answered to its sender.
class DiscoveryResponder {
  public:
    DiscoveryResponder(const Fleet& fleet, ResponderOptions options, Log& log);
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;
    ~DiscoveryResponder() { stop(); }

    // Binds the socket on the calling thread (so a caller inside a network namespace binds there) and
    // starts answering; false when the socket cannot be bound.
    bool start();
    void stop();
    int searchesAnswered() const { return m_searchesAnswered; }
    int datagramsIgnored() const { return m_datagramsIgnored; }
    int setupsHandled() const { return m_setupsHandled; }
    // The fleet as network-setup requests have left it.
    Fleet fleet() const;

  private:
    void receive(int fd);
    void handle(const std::string& datagram, const DatagramSource& from);
    void answerSearch(const DatagramSource& to);
    void answerSetup(const std::string& datagram, const DatagramSource& to);

    mutable std::mutex m_fleetMutex;
    Fleet m_fleet;
    ResponderOptions m_options;
    Log& m_log;
    SocketService m_service;
    int m_fd = -1;
    std::atomic<int> m_searchesAnswered{0};
    std::atomic<int> m_datagramsIgnored{0};
    std::atomic<int> m_setupsHandled{0};
};

}  // namespace nodequest::sim
