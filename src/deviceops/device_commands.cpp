#include "deviceops/device_commands.h"

#include "deviceops/reply_text.h"

namespace nodequest {
namespace {

constexpr std::size_t kVersionLimit = 127;
constexpr std::size_t kVersionKeyLength = 33;  // "root.Properties.Firmware.Version="
constexpr const char* kBusy = "503 Service Unavailable";

struct CommandPaths {
    const char* first;
    const char* fallback;
    const char* success;
};

constexpr CommandPaths kRestartPaths{"/cgi-bin/admin/restart.cgi", "/cgi-bin/reboot.cgi", "Reboot OK"};
constexpr CommandPaths kDefaultPaths{"/cgi-bin/admin/factorydefault.cgi", "/cgi-bin/partialdefault.cgi",
                                     "Default OK"};

std::string listinfoVersion(const DeviceLink& link) {
    const std::string reply = GetWithBasicThenDigest(link, "/cgi-bin/listinfo.cgi?query=version");
    std::string version;
    if (Contains(reply, "200 OK") && FirstBodyLine(reply, kVersionLimit, version)) {
        return version;
    }
    return UnauthorizedOr(reply, "unknown");
}

std::string runWithFallback(const DeviceLink& link, const CommandPaths& paths) {
    const std::string reply = GetWithBasicThenDigest(link, paths.first);
    if (Contains(reply, "OK")) {
        return paths.success;
    }
    if (!Contains(reply, kBusy)) {
        return UnauthorizedOr(reply, "Send Command");
    }
    const std::string fallback = GetWithBasicThenDigest(link, paths.fallback);
    return Contains(fallback, "OK") ? paths.success : UnauthorizedOr(fallback, "Send Command");
}

}  // namespace

FirmwareReading ReadFirmwareVersion(const DeviceLink& link) {
    const ExchangeResult exchange = GetExchangeWithBasicThenDigest(
        link, "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version");
    const std::string& reply = exchange.reply;
    const std::size_t root = reply.find("root.");
    if (root != std::string::npos) {
        return {LineFrom(reply, root + kVersionKeyLength, kVersionLimit), ""};
    }
    if (Contains(reply, kBusy)) {
        FirmwareReading reading{listinfoVersion(link), ""};
        if (reading.text == "unknown") {
            reading.reason = "the device is busy (503 Service Unavailable) and its version page gave none";
        }
        return reading;
    }
    const std::string text = UnauthorizedOr(reply, "unknown");
    return {text, text == "unknown" ? NoVersionReason(exchange, link.port)
                                    : "the device refused the user name and password"};
}

std::string QueryFirmwareVersion(const DeviceLink& link) {
    return ReadFirmwareVersion(link).text;
}

std::string NoVersionReason(const ExchangeResult& exchange, const std::string& port) {
    if (!exchange.sent) {
        switch (exchange.connectFailure) {
            case ConnectFailure::kRefused:
                return "connection refused: nothing listens on port " + port;
            case ConnectFailure::kNoRoute:
                return "no route to the device: its address is not reachable from this computer";
            default:
                return "no answer: the device did not take a connection on port " + port;
        }
    }
    if (exchange.reply.empty()) {
        return "the device took the connection but sent no reply";
    }
    const std::string firstLine = exchange.reply.substr(0, exchange.reply.find_first_of("\r\n"));
    return "not a device web interface: it answered \"" + firstLine.substr(0, 80) + "\"";
}

std::string RestartDevice(const DeviceLink& link) {
    return runWithFallback(link, kRestartPaths);
}

std::string FactoryDefaultDevice(const DeviceLink& link) {
    return runWithFallback(link, kDefaultPaths);
}

}  // namespace nodequest
