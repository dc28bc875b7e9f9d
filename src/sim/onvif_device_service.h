#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/socket_handle.h"
#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// A simulated ONVIF camera's device service over HTTP: GetSystemDateAndTime for anyone, and
// GetDeviceInformation for a UsernameToken (or, with digestOnly, an HTTP Digest line) that proves the
// camera's credentials at the camera's own clock. Like real cameras, it locks the account after
// `lockAfterFailures` failed sign-ins and refuses even the right password from then on.
class OnvifDeviceService {
  public:
    using UtcClock = std::function<std::int64_t()>;
    explicit OnvifDeviceService(OnvifSimCamera camera, UtcClock realUtc = {});
    ~OnvifDeviceService();
    OnvifDeviceService(const OnvifDeviceService&) = delete;
    OnvifDeviceService& operator=(const OnvifDeviceService&) = delete;

    bool start();
    void stop();

    int port() const { return m_port; }
    std::string serviceUrl() const;
    const OnvifSimCamera& camera() const { return m_camera; }
    int failedSignIns() const { return m_failures.load(); }
    int signedRequests() const { return m_signedRequests.load(); }
    bool locked() const;

  private:
    void run();
    void serveConnection();
    std::string answer(const std::string& request);
    // Whether the request proves the credentials; a Digest camera answering an unsigned request sets the
    // challenge to send instead of counting a failure.
    bool signedIn(const std::string& request, std::string& challenge);
    std::string deviceInformation(const std::string& request);
    bool tokenAccepted(const std::string& body) const;
    std::string cameraTimeReply() const;
    std::int64_t cameraNow() const;

    OnvifSimCamera m_camera;
    UtcClock m_realUtc;
    SocketHandle m_listener;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_failures{0};
    std::atomic<int> m_signedRequests{0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::set<std::string> m_nonces;
    unsigned m_nonceCounter = 0;
};

}  // namespace nodequest::sim
