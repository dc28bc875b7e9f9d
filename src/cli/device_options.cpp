#include "cli/device_options.h"

#include <cstdlib>

#include "cli/cli_context.h"

namespace nodequest::cli {

void addDeviceOptions(CLI::App* command, DeviceOptions& options) {
    command->add_option("targets", options.targetTexts, "Devices as IP[:PORT] (port 80 when omitted)");
    command->add_option("--devices", options.devicesFile,
                        "JSON array of devices as printed by search --format json");
    command->add_option("--user", options.user, "Device ID (default Admin)");
    command->add_option("--password", options.password,
                        "Device password (default 9317, or NODEQUEST_PASSWORD)");
    command->add_option("--format", options.format, "Output: table or json")
        ->check(CLI::IsMember({"table", "json"}));
}

std::vector<DeviceTarget> resolveTargets(const DeviceOptions& options) {
    std::vector<DeviceTarget> targets;
    std::string error;
    if (!options.devicesFile.empty() && !ReadDevicesFile(options.devicesFile, targets, error)) {
        usageError(error);
    }
    for (const std::string& text : options.targetTexts) {
        DeviceTarget target;
        if (!ParseTargetText(text, target, error)) {
            usageError(error);
        }
        targets.push_back(target);
    }
    if (targets.empty()) {
        usageError("no devices given: name IP[:PORT] targets or --devices FILE");
    }
    return targets;
}

DeviceCredentials credentialsOf(const DeviceOptions& options) {
    return DeviceCredentials{options.user, PasswordOrDefault(options.password)};
}

}  // namespace nodequest::cli
