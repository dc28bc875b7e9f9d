#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/socket_handle.h"
#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// Where the cameras listen: each on its own address and the same port, and with `joinGroup` also for the
// Probes sent to the WS-Discovery group through that address.
struct OnvifResponderOptions {
    int port = 3702;  // 0: a free port, the same for every camera (see port())
    bool joinGroup = true;
};

// Answers WS-Discovery for simulated ONVIF cameras: a Probe when the camera declares every probed type,
// a Resolve for its own endpoint, each with a MessageID of its own, RelatesTo and AppSequence, sent from
// the camera's address. One thread serves every camera. The cameras' httpPort is the port their XAddrs
// name (filled in by whoever starts their device service; 0 stands for 80).
class OnvifDiscoveryResponder {
  public:
    OnvifDiscoveryResponder(std::vector<OnvifSimCamera> cameras, OnvifResponderOptions options, Log& log);
    ~OnvifDiscoveryResponder();
    OnvifDiscoveryResponder(const OnvifDiscoveryResponder&) = delete;
    OnvifDiscoveryResponder& operator=(const OnvifDiscoveryResponder&) = delete;

    // Opens the sockets and starts answering; false (with the reason in error()) when a socket fails.
    bool start();
    void stop();

    int port() const { return m_port; }
    int answersSent() const { return m_answersSent; }
    const std::string& error() const { return m_error; }

  private:
    struct Listener {
        std::size_t camera = 0;
        int socket = -1;  // a camera's unicast or group socket
    };
    bool openCamera(std::size_t index);
    void run();
    void answer(const Listener& listener);

    std::vector<OnvifSimCamera> m_cameras;
    OnvifResponderOptions m_options;
    Log& m_log;
    std::vector<SocketHandle> m_unicastSockets;  // one per camera, also the one its answers leave from
    std::vector<SocketHandle> m_groupSockets;
    std::vector<Listener> m_listeners;
    std::vector<unsigned long long> m_messageNumbers;
    unsigned long long m_instanceId = 1;
    int m_port = 0;
    std::atomic<int> m_answersSent{0};
    std::atomic<bool> m_stopping{false};
    std::string m_error;
    std::thread m_thread;
};

}  // namespace nodequest::sim
