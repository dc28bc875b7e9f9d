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

std::string QueryFirmwareVersion(const DeviceLink& link) {
    const std::string reply = GetWithBasicThenDigest(
        link, "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version");
    const std::size_t root = reply.find("root.");
    if (root != std::string::npos) {
        return LineFrom(reply, root + kVersionKeyLength, kVersionLimit);
    }
    if (Contains(reply, kBusy)) {
        return listinfoVersion(link);
    }
    return UnauthorizedOr(reply, "unknown");
}

std::string RestartDevice(const DeviceLink& link) {
    return runWithFallback(link, kRestartPaths);
}

std::string FactoryDefaultDevice(const DeviceLink& link) {
    return runWithFallback(link, kDefaultPaths);
}

}  // namespace nodequest
