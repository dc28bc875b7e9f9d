/*
 * Parses device targets from IP[:PORT] text and from a JSON devices file, builds the ONVIF
 * device-service URL of a target, and picks the password to sign in with. Both readers come down
 * to ParseTargetText: a file record's ip and trigger_port strings are joined back into IP[:PORT]
 * text, so file entries and command-line targets are checked by the same rules. Failures return
 * false with a message in the caller's error string rather than throwing.
 */
#include "cli/device_targets.h"

#include <cstdlib>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ipv4.h"
#include "platform/utf8_path.h"

namespace nodequest::cli {
namespace {

// The whole text must be consumed, so "80x", "", "+80" and " 80" all fail; "0" and "65536" fail
// the range check, and a value too large for int fails with result_out_of_range.
bool validPort(const std::string& text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

// A missing key or a non-string value gives "", so a numeric "trigger_port": 8080 is ignored and
// the target keeps port 80.
std::string textField(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string DeviceServiceUrl(const DeviceTarget& target) {
    return "http://" + target.ip + ":" + target.port + "/onvif/device_service";
}

bool ParseTargetText(const std::string& text, DeviceTarget& target, std::string& error) {
    const std::size_t colon = text.find(':');
    // Resets the target first, so a reused target never keeps a port, MAC or project from an
    // earlier parse.
    target = DeviceTarget{};
    target.ip = text.substr(0, colon);
    if (colon != std::string::npos) {
        target.port = text.substr(colon + 1);
    }
    // The address must both parse and contain only digits and dots.
    if (!ParseDottedAddress(target.ip) || target.ip.find_first_not_of("0123456789.") != std::string::npos) {
        error = "not an IPv4 address: " + text;
        return false;
    }
    if (!validPort(target.port)) {
        error = "not a port number (1-65535): " + text;
        return false;
    }
    return true;
}

bool ReadDevicesFile(const std::string& path, std::vector<DeviceTarget>& targets, std::string& error) {
    std::ifstream file(PathFromUtf8(path));
    if (!file) {
        error = "cannot read devices file " + path;
        return false;
    }
    // Parsing without exceptions turns malformed JSON into a discarded value, which is reported in
    // the same way as a non-array.
    const auto json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        error = "devices file " + path + " is not a JSON array";
        return false;
    }
    // Stops at the first bad record; records before it have already been appended to the caller's
    // vector.
    for (const auto& record : json) {
        DeviceTarget target;
        const std::string port = record.is_object() ? textField(record, "trigger_port") : std::string();
        if (!record.is_object() ||
            !ParseTargetText(textField(record, "ip") + (port.empty() ? "" : ":" + port), target, error)) {
            error =
                "devices file " + path + ": " + (record.is_object() ? error : "an entry is not an object");
            return false;
        }
        target.mac = textField(record, "mac");
        target.project = textField(record, "proj");
        targets.push_back(target);
    }
    return true;
}

// A variable that is set but empty yields an empty password rather than the default.
std::string PasswordOrDefault(const std::string& given) {
    if (!given.empty()) {
        return given;
    }
    const char* fromEnvironment = std::getenv("NODEQUEST_PASSWORD");
    return fromEnvironment != nullptr ? fromEnvironment : "9317";
}

}  // namespace nodequest::cli
