#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/device_targets.h"
#include "deviceops/orva_thread.h"

namespace nodequest::cli {

// What every device command shares: targets, credentials and the output format.
struct DeviceOptions {
    std::vector<std::string> targetTexts;
    std::string devicesFile;
    std::string user = "Admin";
    std::string password;
    std::string format = "table";
};

void AddDeviceOptions(CLI::App* command, DeviceOptions& options, bool csv = false);

// What the ONVIF camera commands share: targets, the devices file and the output format. Their sign-in has
// no default user, and each names its own credential options.
void AddCameraTargetOptions(CLI::App* command, DeviceOptions& options);

// The named targets and the devices file's, in order; a usage error when there are none or one is bad.
std::vector<DeviceTarget> ResolveTargets(const DeviceOptions& options);

// The given password, else NODEQUEST_PASSWORD, else the default 9317.
DeviceCredentials CredentialsOf(const DeviceOptions& options);

}  // namespace nodequest::cli
