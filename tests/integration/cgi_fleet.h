#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "deviceops/device_link.h"
#include "sim/cgi_server.h"

namespace nodequest::testing_support {

// Simulated devices on loopback for one test; stopped when the test ends.
class CgiFleet {
  public:
    sim::CgiServer& add(sim::CgiDeviceConfig config = {}) {
        m_servers.push_back(std::make_unique<sim::CgiServer>(std::move(config)));
        EXPECT_TRUE(m_servers.back()->start());
        return *m_servers.back();
    }

    DeviceLink link(const sim::CgiServer& server, const std::string& password = "9317",
                    ExchangeForm form = CommandWorkerForm()) {
        return DeviceLink{"127.0.0.1", std::to_string(server.port()), "Admin", password, form, &m_log};
    }

    Log& log() { return m_log; }

  private:
    Log m_log;
    std::vector<std::unique_ptr<sim::CgiServer>> m_servers;
};

// The Authorization header line of a received request ("" when none).
inline std::string AuthorizationOf(const std::string& request) {
    const std::size_t at = request.find("\r\nAuthorization: ");
    if (at == std::string::npos) {
        return {};
    }
    return request.substr(at + 2, request.find("\r\n", at + 2) - at - 2);
}

// A parameter of a Digest line as written ("" when absent), quotes removed.
inline std::string DigestParameter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("," + key + "=") != std::string::npos ? line.find("," + key + "=") + 1
                                                                           : line.find(" " + key + "=") + 1;
    if (at == 0) {
        return {};
    }
    std::string value = line.substr(at + key.size() + 1);
    value = value.substr(0, value.find(','));
    if (!value.empty() && value.front() == '"') {
        value = value.substr(1, value.find('"', 1) - 1);
    }
    return value;
}

}  // namespace nodequest::testing_support
