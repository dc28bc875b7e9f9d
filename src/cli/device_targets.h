#pragma once

#include <string>
#include <vector>

namespace nodequest::cli {

// A device named on the command line or in a devices file.
struct DeviceTarget {
    std::string ip;
    std::string port = "80";
    std::string mac;
    std::string project;
};

// The ONVIF device service of the target: its address and port at the path every ONVIF device uses.
std::string DeviceServiceUrl(const DeviceTarget& target);

// "IP[:PORT]": a dotted address and an optional decimal port 1 to 65535.
bool ParseTargetText(const std::string& text, DeviceTarget& target, std::string& error);

// A JSON array of device records as `search --format json` prints them (ip, trigger_port, mac, proj).
bool ReadDevicesFile(const std::string& path, std::vector<DeviceTarget>& targets, std::string& error);

// The password given on the command line, else NODEQUEST_PASSWORD, else the devices' default "9317".
std::string PasswordOrDefault(const std::string& given);

}  // namespace nodequest::cli
