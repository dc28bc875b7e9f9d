#include "sim/fleet.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "discovery/record_json.h"
#include "platform/log.h"
#include "sim/onvif_fleet.h"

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

std::vector<std::string> textsOf(const nlohmann::json& object, const char* key) {
    std::vector<std::string> texts;
    const auto list = object.find(key);
    if (list != object.end() && list->is_array()) {
        for (const auto& item : *list) {
            if (item.is_string()) {
                texts.push_back(item.get<std::string>());
            }
        }
    }
    return texts;
}

int numberOr(const nlohmann::json& object, const char* key, int fallback) {
    const auto value = object.find(key);
    return value != object.end() && value->is_number_integer() ? value->get<int>() : fallback;
}

std::vector<UpnpSimIcon> iconsOf(const nlohmann::json& object) {
    std::vector<UpnpSimIcon> icons;
    const auto list = object.find("icons");
    if (list == object.end() || !list->is_array()) {
        return icons;
    }
    for (const auto& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        UpnpSimIcon icon;
        icon.mimeType = textOr(item, "mimeType", icon.mimeType);
        icon.width = numberOr(item, "width", icon.width);
        icon.height = numberOr(item, "height", icon.height);
        icon.depth = numberOr(item, "depth", icon.depth);
        icon.url = textOr(item, "url", icon.url);
        icons.push_back(icon);
    }
    return icons;
}

bool readCamera(const nlohmann::json& json, FleetCamera& camera, std::string& error) {
    if (!json.is_object() || !json.contains("address")) {
        error = "a camera of the fleet file needs an \"address\"";
        return false;
    }
    UpnpSimDevice& device = camera.device;
    camera.address = textOr(json, "address", "");
    camera.httpPort = numberOr(json, "httpPort", 0);
    device.manufacturer = textOr(json, "manufacturer", device.manufacturer);
    device.friendlyName = textOr(json, "friendlyName", device.friendlyName);
    device.modelDescription = textOr(json, "modelDescription", device.modelDescription);
    device.modelName = textOr(json, "modelName", device.modelName);
    device.modelNumber = textOr(json, "modelNumber", device.modelNumber);
    device.presentationUrl = textOr(json, "presentationUrl", "http://" + camera.address + "/");
    device.serialNumber = textOr(json, "serialNumber", device.serialNumber);
    device.udn = textOr(json, "udn", "uuid:nodequest-camera-" + camera.address);
    device.childNames = textsOf(json, "children");
    device.icons = iconsOf(json);
    if (json.contains("services")) {
        device.serviceTypes = textsOf(json, "services");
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
    if (const auto cameras = json.find("cameras"); cameras != json.end() && cameras->is_array()) {
        for (const auto& entry : *cameras) {
            FleetCamera camera;
            if (!readCamera(entry, camera, error)) {
                return false;
            }
            fleet.cameras.push_back(camera);
        }
    }
    if (const auto onvif = json.find("onvif"); onvif != json.end() && onvif->is_array()) {
        for (const auto& entry : *onvif) {
            OnvifSimCamera camera;
            if (!ReadOnvifCamera(entry, camera, error)) {
                return false;
            }
            fleet.onvifCameras.push_back(camera);
        }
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
