/*
 * Builds simulated ONVIF cameras, either from one JSON entry of the fleet file or generated in
 * bulk. ReadOnvifCamera starts from a default camera that declares both standard types and
 * requires an address. It derives a default endpoint from that address, then lets each optional
 * key override its field through readKey, readTypes and readScopes. Those helpers accept a missing
 * key and fail only on a key of the wrong JSON kind. GenerateOnvifCameras numbers its cameras from
 * the seed and cycles makers, declared types and XAddrs variants by index, using hexNumber and
 * macFor for the identifiers.
 */
#include "sim/onvif_fleet.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "discovery/soap_xml.h"
#include "sim/fleet_generator.h"

namespace nodequest::sim {
namespace {

// These are the two types a camera declares when nothing else is given, and the building blocks of
// every other type list below.
const OnvifSimCamera::Type kTransmitter{std::string(soap_ns::kNetworkVideo), "NetworkVideoTransmitter"};
const OnvifSimCamera::Type kDevice{std::string(soap_ns::kDevice), "Device"};

// Reads the key into `value` when present; false when it is present with another JSON kind.
template <typename T>
bool readKey(const nlohmann::json& json, const char* key, T& value) {
    // A missing key leaves `value` untouched and counts as success, so a default set before the
    // call survives.
    const auto found = json.find(key);
    if (found == json.end()) {
        return true;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string()) {
            return false;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) {
            return false;
        }
    } else if (!found->is_number_integer()) {
        return false;
    }
    value = found->get<T>();
    return true;
}

// A present "types" array replaces the default list entirely, and an empty array leaves the camera
// declaring no type. Each item must be an object, but a missing "ns" or "localName" just stays
// empty.
bool readTypes(const nlohmann::json& json, std::vector<OnvifSimCamera::Type>& types) {
    const auto found = json.find("types");
    if (found == json.end()) {
        return true;
    }
    if (!found->is_array()) {
        return false;
    }
    types.clear();
    for (const auto& item : *found) {
        OnvifSimCamera::Type type;
        if (!item.is_object() || !readKey(item, "ns", type.ns) ||
            !readKey(item, "localName", type.localName)) {
            return false;
        }
        types.push_back(type);
    }
    return true;
}

// The array replaces the scopes rather than adding to them, and a single non-string item fails the
// whole entry.
bool readScopes(const nlohmann::json& json, std::vector<std::string>& scopes) {
    const auto found = json.find("scopes");
    if (found == json.end()) {
        return true;
    }
    if (!found->is_array()) {
        return false;
    }
    scopes.clear();
    for (const auto& item : *found) {
        if (!item.is_string()) {
            return false;
        }
        scopes.push_back(item.get<std::string>());
    }
    return true;
}

// Gives zero-padded upper-case hex at least `digits` wide, and negatives wrap through the unsigned
// cast. Example: hexNumber(26, 12) gives "00000000001A".
std::string hexNumber(int number, int digits) {
    char text[16];
    std::snprintf(text, sizeof(text), "%0*X", digits, static_cast<unsigned>(number));
    return text;
}

// Only the low 24 bits reach the last three octets, so numbers 16777216 apart share a MAC.
// Example: 0x12345 gives hex "012345" and so "00:40:8C:01:23:45".
std::string macFor(int number) {
    const std::string hex = hexNumber(number & 0xFFFFFF, 6);
    return "00:40:8C:" + hex.substr(0, 2) + ":" + hex.substr(2, 2) + ":" + hex.substr(4, 2);
}

}  // namespace

bool ReadOnvifCamera(const nlohmann::json& json, OnvifSimCamera& camera, std::string& error) {
    // Resetting first keeps values from an earlier use of `camera` out of the result.
    camera = OnvifSimCamera();
    camera.types = {kTransmitter, kDevice};
    // readKey succeeds on a missing key, so contains() is what makes the address required. A
    // non-string address also fails here, with the same message.
    if (!json.is_object() || !json.contains("address") || !readKey(json, "address", camera.address)) {
        error = "an ONVIF camera of the fleet file needs an \"address\"";
        return false;
    }
    camera.endpoint = "urn:uuid:nodequest-onvif-" + camera.address;
    unsigned metadataVersion = camera.metadataVersion;
    // The && chain stops at the first key of the wrong kind, so the fields after it keep their
    // defaults, and the partly filled camera is still returned with false.
    const bool read =
        readKey(json, "endpoint", camera.endpoint) && readTypes(json, camera.types) &&
        readScopes(json, camera.scopes) && readKey(json, "xaddrs", camera.xaddrs) &&
        readKey(json, "metadataVersion", metadataVersion) && readKey(json, "httpPort", camera.httpPort) &&
        readKey(json, "manufacturer", camera.manufacturer) && readKey(json, "model", camera.model) &&
        readKey(json, "firmware", camera.firmware) && readKey(json, "serial", camera.serial) &&
        readKey(json, "hardwareId", camera.hardwareId) && readKey(json, "mac", camera.mac) &&
        readKey(json, "clockOffsetSeconds", camera.clockOffsetSeconds) &&
        readKey(json, "clockWindowSeconds", camera.clockWindowSeconds) &&
        readKey(json, "clockDriftPpm", camera.clockDriftPpm) && readKey(json, "timeZone", camera.timeZone) &&
        readKey(json, "ignoresTimeSet", camera.ignoresTimeSet) && readKey(json, "user", camera.user) &&
        readKey(json, "password", camera.password) &&
        readKey(json, "lockAfterFailures", camera.lockAfterFailures) &&
        readKey(json, "digestOnly", camera.digestOnly) &&
        readKey(json, "refusesSetUser", camera.refusesSetUser) &&
        readKey(json, "ignoresSetUser", camera.ignoresSetUser) &&
        readKey(json, "dropsCapabilities", camera.dropsCapabilities) &&
        readKey(json, "snapshotUri", camera.snapshotUri) &&
        readKey(json, "brokenSnapshot", camera.brokenSnapshot);
    camera.metadataVersion = metadataVersion;
    if (!read) {
        error = "the ONVIF camera " + camera.address + " of the fleet file has a field of the wrong kind";
    }
    return read;
}

std::vector<OnvifSimCamera> GenerateOnvifCameras(int count, const std::string& firstAddress, int seed) {
    static const char* const kMakers[][2] = {{"Hikvision", "DS-2CD2143G2"},
                                             {"Dahua", "IPC-HDW2431T"},
                                             {"Axis", "P3245-V"},
                                             {"Hanwha", "XNO-6080R"}};
    std::vector<OnvifSimCamera> cameras;
    for (int index = 0; index < count; ++index) {
        OnvifSimCamera camera;
        // Example with seed 100 and index 6: number is 106, so the maker is kMakers[2], the types
        // are case 1, the firmware is "V5.7.6", the serial is "SN0000006A" and the name scope ends
        // "Cam%207".
        const int number = seed + index;
        const auto& maker = kMakers[index % 4];
        camera.address = OffsetAddress(firstAddress, index);
        // Endpoint, serial and MAC all come from `number`, so they stay unique within one call,
        // and across calls only when the seed ranges don't overlap.
        camera.endpoint = "urn:uuid:6e0f7a10-0000-4000-8000-" + hexNumber(number, 12);
        camera.manufacturer = maker[0];
        camera.model = maker[1];
        camera.firmware = "V5.7." + std::to_string(index % 10);
        camera.serial = "SN" + hexNumber(number, 8);
        camera.mac = macFor(number);
        camera.scopes = {
            "onvif://www.onvif.org/type/video_encoder",
            "onvif://www.onvif.org/name/" + std::string(maker[0]) + "%20Cam%20" + std::to_string(index + 1),
            "onvif://www.onvif.org/hardware/" + std::string(maker[1]), "onvif://www.onvif.org/location/Site"};
        // The index, not the number, picks the variant, so every seed gives the same pattern: 0
        // both types, 1 Device only, 2 NetworkVideoTransmitter only, 3 both with a loopback XAddr,
        // and 4 both with XAddrs left out.
        switch (index % 5) {
            case 1:
                camera.types = {kDevice};
                break;
            case 2:
                camera.types = {kTransmitter};
                break;
            case 3:
                camera.types = {kTransmitter, kDevice};
                // The real device-service port takes the place of "{port}", so the URL is correct
                // but names the loopback address.
                camera.xaddrs = "http://127.0.0.1:{port}/onvif/device_service";
                break;
            case 4:
                camera.types = {kTransmitter, kDevice};
                // "-" keeps XAddrs out of the ProbeMatch, so a client must Resolve to reach this
                // camera.
                camera.xaddrs = "-";
                break;
            default:
                camera.types = {kTransmitter, kDevice};
        }
        cameras.push_back(camera);
    }
    return cameras;
}

}  // namespace nodequest::sim
