#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "discovery/device_record.h"
#include "discovery/packet_codec.h"
#include "sim/onvif_sim_camera.h"
#include "sim/upnp_sim_device.h"

namespace nodequest::sim {

// One simulated device: the record it announces, the address it answers from and its sign-in.
struct SimDevice {
    tComUnitInfo record = EmptyRecord();
    std::string address;
    std::string user = "Admin";
    std::string password = "9317";
};

// The simulated fleet as a fleet file describes it:
// {"family": "Orvantech", "devices": [{"model": ..., "ip": ..., "address": ..., "credentials":
//  {"user": ..., "password": ...}}, ...]}; record fields use the record's field names, "address"
// defaults to "ip". An optional "cameras" array adds UPnP cameras: {"address": ..., "httpPort": ...,
// "manufacturer": ..., "friendlyName": ..., "modelDescription": ..., "modelName": ..., "modelNumber": ...,
// "presentationUrl": ..., "serialNumber": ..., "udn": ..., "children": [names], "services": [types],
// "icons": [{"mimeType": ..., "width": ..., "height": ..., "depth": ..., "url": ...}]}.
// An optional "onvif" array adds ONVIF cameras of any maker, each with the fields of OnvifSimCamera:
// {"address": ... (required), "endpoint": "urn:uuid:…", "types": [{"ns": ..., "localName": ...}] (default:
// dn:NetworkVideoTransmitter and tds:Device), "scopes": [...], "xaddrs": "" | "-" | "http://… {port} …",
// "metadataVersion": n, "httpPort": n, "manufacturer", "model", "firmware", "serial", "hardwareId", "mac",
// "clockOffsetSeconds": n, "clockWindowSeconds": n, "clockDriftPpm": n, "timeZone": "POSIX rule",
// "ignoresTimeSet": bool, "user", "password", "lockAfterFailures": n, "digestOnly": bool,
// "refusesSetUser": bool, "ignoresSetUser": bool, "dropsCapabilities": bool, "snapshotUri": "http://…",
// "brokenSnapshot": "" | "html" | "truncated"}.
// A UPnP camera of another maker that the fleet file places beside the family's devices.
struct FleetCamera {
    UpnpSimDevice device;
    std::string address;
    int httpPort = 0;  // 0: any free port
};

struct Fleet {
    FamilyWord family;
    std::vector<SimDevice> devices;
    std::vector<FleetCamera> cameras;
    std::vector<OnvifSimCamera> onvifCameras;
};

bool LoadFleet(std::string_view jsonText, Fleet& fleet, std::string& error);
bool LoadFleetFile(const std::string& path, Fleet& fleet, std::string& error);

// The device's flag-01 answer as plain text, and as it goes on the wire.
std::string DeviceAnswerText(const SimDevice& device, const Fleet& fleet);
std::string DeviceAnswerPayload(const SimDevice& device, const Fleet& fleet);

// Plain texts (each with its NUL) as they go on the wire: inverted, then Base64.
std::string EncodePlainTexts(std::string plain);

// All devices' answer texts, each ended by its NUL, inverted and Base64-encoded as one text.
std::string FleetAnswerPayload(const Fleet& fleet);

}  // namespace nodequest::sim
