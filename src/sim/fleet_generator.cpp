#include "sim/fleet_generator.h"

#include <cstdio>
#include <cstring>

#include "platform/ipv4.h"

namespace nodequest::sim {
namespace {

std::string macFor(int number) {
    char text[24];
    std::snprintf(text, sizeof(text), "00:1E:%02X:%02X:%02X:%02X", (number >> 24) & 0xFF,
                  (number >> 16) & 0xFF, (number >> 8) & 0xFF, number & 0xFF);
    return text;
}

}  // namespace

// The bytes of an address in network byte order are its four parts in order.
std::string OffsetAddress(const std::string& first, int offset) {
    const std::uint32_t networkOrder = ParseDottedAddress(first).value_or(0);
    unsigned char parts[4];
    std::memcpy(parts, &networkOrder, sizeof(parts));
    const std::uint32_t number = (std::uint32_t{parts[0]} << 24 | std::uint32_t{parts[1]} << 16 |
                                  std::uint32_t{parts[2]} << 8 | parts[3]) +
                                 static_cast<std::uint32_t>(offset);
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", number >> 24, (number >> 16) & 0xFF,
                  (number >> 8) & 0xFF, number & 0xFF);
    return text;
}

Fleet GenerateFleet(int count, const std::string& firstIp, const std::string& firstAddress, int macSeed) {
    static const char* const kModels[] = {"IPCam-200", "MegaCam-5M", "VideoServer-4", "NVR-16"};
    Fleet fleet;
    for (int index = 0; index < count; ++index) {
        SimDevice device;
        tComUnitInfo& record = device.record;
        const std::string ip = OffsetAddress(firstIp, index);
        setField(record.model, kModels[index % 4]);
        setField(record.proj, "ALL");
        char name[24];
        std::snprintf(name, sizeof(name), "Unit-%05d", count - index);
        setField(record.name, name);
        setField(record.ip, ip);
        setField(record.trigger_port, index % 2 == 0 ? "80" : "8080");
        setField(record.netmask, "255.255.255.0");
        setField(record.gateway, OffsetAddress(firstIp, -1));
        setField(record.dns, "192.0.2.53");
        setField(record.mac, macFor(macSeed + index));
        setField(record.dev, "1");
        setField(record.note, "none");
        device.address = firstAddress.empty() ? ip : OffsetAddress(firstAddress, index);
        fleet.devices.push_back(device);
    }
    return fleet;
}

void MergeFleet(Fleet& fleet, const Fleet& other) {
    fleet.devices.insert(fleet.devices.end(), other.devices.begin(), other.devices.end());
}

}  // namespace nodequest::sim
