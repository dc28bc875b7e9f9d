#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket_handle.h"
#include "sim/upnp_sim_device.h"

namespace nodequest::sim {

// Where a simulated camera lives: its own IPv4 address (the answers come from it and the description is
// served on it) and the SSDP port it listens on. With `joinGroup` it listens for the multicast search on
// the SSDP group through its address; otherwise it takes searches sent straight to its address.
struct UpnpSimEndpoint {
    std::string address = "127.0.0.1";
    int ssdpPort = 1900;  // 0: any free port
    bool joinGroup = true;
    int httpPort = 0;  // 0: any free port
};

// A UPnP camera: answers M-SEARCH for upnp:rootdevice and ssdp:all with the location of its
// description, and serves that description over HTTP, both on one thread of its own.
class UpnpSimCamera {
  public:
    UpnpSimCamera(UpnpSimDevice device, UpnpSimEndpoint endpoint);
    ~UpnpSimCamera();
    UpnpSimCamera(const UpnpSimCamera&) = delete;
    UpnpSimCamera& operator=(const UpnpSimCamera&) = delete;

    // Opens the sockets and starts answering; false (with the reason in error()) when a socket fails.
    bool start();
    void stop();

    std::string location() const;
    int httpPort() const { return m_httpPort; }
    int ssdpPort() const { return m_ssdpPort; }
    int descriptionRequests() const { return m_descriptionRequests; }
    const std::string& error() const { return m_error; }

  private:
    void run();
    void answerSearch();
    void serveConnection();
    std::string answerText() const;
    std::string replyText() const;

    UpnpSimDevice m_device;
    UpnpSimEndpoint m_endpoint;
    SocketHandle m_ssdpSocket;
    SocketHandle m_replySocket;
    SocketHandle m_httpSocket;
    int m_httpPort = 0;
    int m_ssdpPort = 0;
    std::vector<SocketHandle> m_heldConnections;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_descriptionRequests{0};
    std::string m_error;
    std::thread m_thread;
};

}  // namespace nodequest::sim
