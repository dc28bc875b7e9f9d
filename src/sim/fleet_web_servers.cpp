#include "sim/fleet_web_servers.h"

#include <cstdlib>
#include <utility>

namespace nodequest::sim {

CgiDeviceConfig WebServerConfigOf(const SimDevice& device) {
    CgiDeviceConfig config;
    config.address = device.address;
    const int port = std::atoi(std::string(fieldText(device.record.trigger_port)).c_str());
    config.port = port > 0 && port <= 65535 ? port : 80;
    config.username = device.user;
    config.password = device.password;
    const std::string_view note = fieldText(device.record.note);
    const std::size_t first = note.find(';');
    if (first != std::string_view::npos) {
        const std::string_view rest = note.substr(first + 1);
        config.firmware = std::string(rest.substr(0, rest.find(';')));
    }
    return config;
}

std::vector<std::unique_ptr<CgiServer>> StartDeviceWebServers(const Fleet& fleet, Log& log,
                                                              const DeviceReboot& reboot) {
    std::vector<std::unique_ptr<CgiServer>> servers;
    for (const auto& device : fleet.devices) {
        CgiDeviceConfig config = WebServerConfigOf(device);
        config.reboot = reboot;
        config.uploadReport = [&log, address = config.address](const ReceivedUpload& upload) {
            log.printf("upload to %s%s: %s, %zu bytes, sha256 %s, %s\n", address.c_str(), upload.path.c_str(),
                       upload.fileName.c_str(), upload.size, upload.sha256.c_str(),
                       upload.complete ? "complete" : "incomplete");
        };
        auto server = std::make_unique<CgiServer>(std::move(config));
        if (!server->start()) {
            log.printf("web server of %s: cannot listen on %s:%d\n",
                       std::string(fieldText(device.record.mac)).c_str(), server->config().address.c_str(),
                       server->config().port);
            continue;
        }
        servers.push_back(std::move(server));
    }
    return servers;
}

}  // namespace nodequest::sim
