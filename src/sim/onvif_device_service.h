#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include <pugixml.hpp>

#include "platform/socket_handle.h"
#include "sim/cgi_device_config.h"
#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// A simulated ONVIF camera's device service over HTTP: GetSystemDateAndTime, GetCapabilities and
// GetServices for anyone, and GetDeviceInformation, SetSystemDateAndTime, SetNTP, GetUsers and SetUser for
// a UsernameToken (or, with digestOnly, an HTTP Digest line) that proves an account's credentials at the
// camera's own clock. It has one account, the camera's user (an Administrator); a password SetUser gives
// holds for every later sign-in. On the same port, its media service (GetProfiles, GetSnapshotUri, signed
// alike) and its picture, an HTTP GET signed in with Digest (digestOnly) or Basic. Like real cameras, it
// locks sign-ins after `lockAfterFailures` failed ones and refuses even the right password from then on.
// Its clock drifts by `clockDriftPpm` from where it was last set; on NTP with a server named it keeps the
// real time, as if the server always answered.
class OnvifDeviceService {
  public:
    using UtcClock = std::function<std::int64_t()>;
    struct ClockState {
        std::int64_t base = 0;   // the camera's time when last set
        std::int64_t setAt = 0;  // the real time then
        std::string timeZone;
        bool daylightSavings = false;
        bool ntp = false;
        std::string ntpServer;
    };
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
    std::int64_t cameraNow() const;
    // The account's password now, nullopt when the camera has no such account.
    std::optional<std::string> password(const std::string& user) const;
    ClockState clock() const;

  private:
    void run();
    void serveConnection();
    std::string answer(const std::string& request);
    // Whether the request proves the credentials; a Digest camera answering an unsigned request sets the
    // challenge to send instead of counting a failure.
    bool signedIn(const std::string& request, std::string& challenge);
    std::string newChallenge(const CgiDeviceConfig& config);
    bool digestAccepted(const std::string& request, const CgiDeviceConfig& config, std::string_view method,
                        std::string_view path);
    std::string mediaAnswer(const std::string& request, const std::string& name,
                            const pugi::xml_node& operation);
    std::string snapshot(const std::string& request);
    std::string serviceRoot() const;
    std::string deviceInformation(const std::string& request);
    std::string setDateAndTime(const std::string& request, const pugi::xml_node& operation);
    std::string setNtp(const std::string& request, const pugi::xml_node& operation);
    std::string users(const std::string& request);
    std::string setUser(const std::string& request, const pugi::xml_node& operation);
    bool tokenAccepted(const std::string& body) const;
    std::string cameraTimeReply() const;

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
    struct Account {
        std::string password;
        std::string level;
    };
    mutable std::mutex m_accountsMutex;
    std::map<std::string, Account> m_accounts;
    unsigned m_nonceCounter = 0;
    mutable std::mutex m_clockMutex;
    ClockState m_clock;
};

}  // namespace nodequest::sim
