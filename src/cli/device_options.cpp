/*
 * Binds the shared device options of the CLI commands to a DeviceOptions value, then turns the
 * parsed value into device targets and credentials. The Add functions run while the command tree
 * is built and CLI11 keeps references to the fields, so the same DeviceOptions must outlive
 * parsing. ResolveTargets and CredentialsOf are called later, from a command's callback, once
 * CLI11 has filled the fields in. Every problem goes through UsageError, which throws, so neither
 * function returns on bad input.
 */
#include "cli/device_options.h"

#include <cstdlib>

#include "cli/cli_context.h"

namespace nodequest::cli {

// The csv flag only widens the accepted --format values; every other field keeps its struct
// default (user "Admin", format "table") until an option overrides it.
void AddDeviceOptions(CLI::App* command, DeviceOptions& options, bool csv) {
    command->add_option("targets", options.targetTexts, "Devices as IP[:PORT] (port 80 when omitted)");
    command->add_option("--devices", options.devicesFile,
                        "JSON array of devices as printed by search --format json");
    command->add_option("--user", options.user, "Device ID (default Admin)");
    command->add_option("--password", options.password,
                        "Device password (default 9317, or NODEQUEST_PASSWORD)");
    if (csv) {
        command->add_option("--format", options.format, "Output: table, json or csv")
            ->check(CLI::IsMember({"table", "json", "csv"}));
    } else {
        command->add_option("--format", options.format, "Output: table or json")
            ->check(CLI::IsMember({"table", "json"}));
    }
}

void AddCameraTargetOptions(CLI::App* command, DeviceOptions& options) {
    // Drops the "Admin" default, so a camera command signs in with an empty user unless its own
    // user option is given.
    options.user.clear();
    command->add_option(
        "targets", options.targetTexts,
        "Cameras as IP[:PORT] (device service at /onvif/device_service, port 80 when omitted)");
    command->add_option("--devices", options.devicesFile,
                        "JSON array of devices as printed by search --format json");
    command->add_option("--format", options.format, "Output: table or json")
        ->check(CLI::IsMember({"table", "json"}));
}

// Devices-file records come first and then the positional targets, each in its given order;
// duplicates are kept.
std::vector<DeviceTarget> ResolveTargets(const DeviceOptions& options) {
    std::vector<DeviceTarget> targets;
    std::string error;
    // UsageError throws, so a bad file stops here before any positional target is parsed.
    if (!options.devicesFile.empty() && !ReadDevicesFile(options.devicesFile, targets, error)) {
        UsageError(error);
    }
    for (const std::string& text : options.targetTexts) {
        DeviceTarget target;
        if (!ParseTargetText(text, target, error)) {
            UsageError(error);
        }
        targets.push_back(target);
    }
    // This check runs after both sources are read, so an empty devices file with no positional
    // targets is also a usage error.
    if (targets.empty()) {
        UsageError("no devices given: name IP[:PORT] targets or --devices FILE");
    }
    return targets;
}

DeviceCredentials CredentialsOf(const DeviceOptions& options) {
    // Only this path applies PasswordOrDefault; the camera commands pass their password on exactly
    // as given.
    return DeviceCredentials{options.user, PasswordOrDefault(options.password)};
}

}  // namespace nodequest::cli
