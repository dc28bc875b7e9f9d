#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket_handle.h"
#include "sim/cgi_device_config.h"
#include "sim/cgi_multipart.h"

namespace nodequest::sim {

// One simulated device's web server on its address and port, answering one connection at a time over
// HTTP/1.1 and closing each connection after its answer. Every request is kept as received.
class CgiServer {
  public:
    explicit CgiServer(CgiDeviceConfig config);
    ~CgiServer();
    CgiServer(const CgiServer&) = delete;
    CgiServer& operator=(const CgiServer&) = delete;

    // Binds (and, unless refusing connections, listens and serves). False when the port cannot be bound.
    bool start();
    // Asks the server to end without waiting, so many servers can wind down together; stop() waits.
    void requestStop() { m_stopping.store(true); }
    void stop();

    int port() const { return m_port; }
    const CgiDeviceConfig& config() const { return m_config; }
    // Requests as received; an upload's body is not kept, only what `uploads` says of it.
    std::vector<std::string> requests() const;
    std::vector<ReceivedUpload> uploads() const;
    // The firmware version the device runs (it changes after an upgrade when the device restarts).
    std::string firmware() const;

  private:
    void serve();
    void handle(int client);
    std::string answer(const std::string& request, const ReceivedUpload* upload);
    bool receiveUpload(int client, const std::string& request, std::string_view early,
                       ReceivedUpload& upload);
    std::string issueNonce();
    bool knownNonce(const std::string& nonce) const;
    std::string authorizedPage(const std::string& request, const std::string& target,
                               const ReceivedUpload* upload);
    std::string loginPage(const std::string& request, const std::string& target);
    std::string unauthorized();
    // True while the device restarts; once the time is up it runs the firmware it took.
    bool restarting();
    void startReboot(const ReceivedUpload& upload);
    void restartIfUpgraded(const std::string& target, const ReceivedUpload* upload, bool answeredOk);

    CgiDeviceConfig m_config;
    SocketHandle m_listener;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<ReceivedUpload> m_uploads;
    std::set<std::string> m_nonces;
    unsigned m_nonceCounter = 0;
    std::string m_threadId;
    std::string m_firmware;
    std::string m_firmwareAfterReboot;
    std::optional<ReceivedUpload> m_stagedFirmware;  // what upload.cgi took, until doupgrade.cgi starts it
    std::optional<std::chrono::steady_clock::time_point> m_backAt;
};

}  // namespace nodequest::sim
