#include "sim/fleet.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "discovery/record_json.h"
#include "platform/log.h"

namespace nodequest::sim {
namespace {

std::string textOr(const nlohmann::json& object, const char* key, const std::string& fallback) {
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : fallback;
}

bool readDevice(const nlohmann::json& json, SimDevice& device, std::string& error) {
    if (!RecordFromJson(json, device.record, error)) {
        return false;
    }
    device.address = textOr(json, "address", std::string(fieldText(device.record.ip)));
    if (const auto credentials = json.find("credentials");
        credentials != json.end() && credentials->is_object()) {
        device.user = textOr(*credentials, "user", device.user);
        device.password = textOr(*credentials, "password", device.password);
    }
    return true;
}

}  // namespace

bool LoadFleet(std::string_view jsonText, Fleet& fleet, std::string& error) {
    const auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the fleet file is not a JSON object";
        return false;
    }
    fleet = Fleet();
    fleet.family.set(textOr(json, "family", ""));
    const auto devices = json.find("devices");
    if (devices == json.end() || !devices->is_array()) {
        error = "the fleet file has no \"devices\" array";
        return false;
    }
    for (const auto& entry : *devices) {
        SimDevice device;
        if (!readDevice(entry, device, error)) {
            return false;
        }
        fleet.devices.push_back(device);
    }
    return true;
}

bool LoadFleetFile(const std::string& path, Fleet& fleet, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read fleet file " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadFleet(text, fleet, error);
}

// A device announces its ID/PW flag itself in the last field, not a digest of it.
std::string DeviceAnswerText(const SimDevice& device, const Fleet&) {
    return FormatRecordPacket(device.record, kFlagDeviceInfo, fieldText(device.record.idpw));
}

std::string EncodePlainTexts(std::string plain) {
    InvertBytes(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
    return EncodeBase64(plain);
}

std::string DeviceAnswerPayload(const SimDevice& device, const Fleet& fleet) {
    return EncodePlainTexts(DeviceAnswerText(device, fleet) + '\0');
}

std::string FleetAnswerPayload(const Fleet& fleet) {
    std::string plain;
    for (const auto& device : fleet.devices) {
        plain += DeviceAnswerText(device, fleet);
        plain.push_back('\0');
    }
    return EncodePlainTexts(plain);
}

}  // namespace nodequest::sim
