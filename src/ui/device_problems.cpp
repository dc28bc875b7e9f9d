/*
 * Checks discovered device records for address and configuration problems and reports each one
 * against the device's IP and MAC. The records are first reduced to Device entries that carry a
 * parsed IPv4 address and a pointer back to the record. Each entry is then compared with every
 * other entry and checked against this computer's adapter addresses. Adapter subnets are checked
 * only when the search was a broadcast, and finally the device's own netmask and gateway are
 * checked. Each check appends to one shared list, so problems appear in device order.
 */
#include "ui/device_problems.h"

#include <optional>

#include "common/ipv4_subnet.h"
#include "discovery/upnp_rows.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

// The record pointer points into the caller's records vector and stays valid while
// FindDeviceProblems runs, because that vector is not changed.
struct Device {
    std::string ip;
    std::string mac;
    std::uint32_t address = 0;
    const tComUnitInfo* record = nullptr;
};

std::optional<std::uint32_t> parsed(std::string_view text) {
    // Yields an empty optional when the text is not a dotted address; callers use that to skip a
    // row or a check.
    return ParseDottedAddress(std::string(text));
}

std::vector<Device> addressedDevices(const std::vector<tComUnitInfo>& records) {
    std::vector<Device> devices;
    for (const auto& record : records) {
        // Records whose IP does not parse are dropped here, so none of the later checks sees them.
        if (const auto address = parsed(fieldText(record.ip))) {
            devices.push_back(
                {std::string(fieldText(record.ip)), std::string(fieldText(record.mac)), *address, &record});
        }
    }
    return devices;
}

// The same device answering twice reports the same model and name from each address; two devices that
// only share a MAC rarely do.
bool sameDevice(const Device& a, const Device& b) {
    return fieldText(a.record->model) == fieldText(b.record->model) &&
           fieldText(a.record->name) == fieldText(b.record->name);
}

// UPnP and ONVIF rows know no MAC: theirs reads "NULL", and two of them do not share one.
bool knownMac(const Device& device) {
    return !device.mac.empty() && device.mac != kUpnpNullText;
}

// Each pair is visited from both sides, so a conflict between A and B adds one problem to A's row
// and one to B's. A device also meets itself, which adds nothing, because every branch needs a
// differing IP or MAC.
void compareWithOthers(const Device& device, const std::vector<Device>& devices, SearchProblems& problems) {
    for (const auto& other : devices) {
        auto add = [&](std::string text) { problems.push_back({device.ip, device.mac, std::move(text)}); };
        if (!knownMac(device) || !knownMac(other)) {
            continue;  // a row without a MAC may be the same camera answering another protocol
        }
        if (device.ip == other.ip && device.mac != other.mac) {
            add("Address conflict: the device with MAC " + other.mac + " uses " + device.ip +
                " too. Give one of them another address with Network Setup.");
        } else if (device.mac == other.mac && device.ip != other.ip && sameDevice(device, other)) {
            add("This MAC also answers at " + other.ip +
                " (two adapters, or the device changed its address). Search again to see which answers.");
        } else if (device.mac == other.mac && device.ip != other.ip) {
            add("Shared MAC: the device at " + other.ip + " has the same MAC (cloned or factory-default). " +
                "Both stay listed; give each its own MAC before setting addresses by MAC.");
        }
    }
}

void checkOwnAddress(const Device& device, const std::vector<AdapterAddress>& host,
                     SearchProblems& problems) {
    for (const auto& adapter : host) {
        if (adapter.ip == device.ip) {
            problems.push_back(
                {device.ip, device.mac,
                 "The device uses " + device.ip +
                     ", an address of this computer. Give it another address with Network Setup."});
            // Returning after the first match means a host address present on two adapters
            // produces one problem, not two.
            return;
        }
    }
}

void checkForeignSubnet(const Device& device, const std::vector<AdapterAddress>& host,
                        SearchProblems& problems) {
    // Records whether any adapter had both a parsable address and a parsable mask; when none had,
    // no subnet can be judged and no problem is added.
    bool anyAdapter = false;
    for (const auto& adapter : host) {
        const auto ip = parsed(adapter.ip);
        const auto mask = parsed(adapter.mask);
        if (!ip || !mask) {
            continue;
        }
        anyAdapter = true;
        // One adapter sharing the device's subnet is enough to clear it.
        if (InSameSubnet(*ip, device.address, *mask)) {
            return;
        }
    }
    if (anyAdapter) {
        problems.push_back({device.ip, device.mac,
                            "Outside every subnet of this computer's adapters: found by broadcast, but HTTP "
                            "commands will not reach it. Use Network Setup to move it, or add an address "
                            "of its subnet to the adapter."});
    }
}

void checkOwnSettings(const Device& device, SearchProblems& problems) {
    const std::string maskText(fieldText(device.record->netmask));
    const auto mask = parsed(maskText);
    // An unreadable netmask skips both the netmask check and the gateway check, since the gateway
    // test needs the mask.
    if (!mask) {
        return;
    }
    if (!IsContiguousNetmask(*mask)) {
        problems.push_back(
            {device.ip, device.mac,
             "The netmask " + maskText +
                 " is not contiguous. Set a netmask such as 255.255.255.0 with Network Setup."});
        // With a non-contiguous mask the gateway is not judged, so a device gets at most one of
        // these two problems.
        return;
    }
    const std::string gatewayText(fieldText(device.record->gateway));
    const auto gateway = parsed(gatewayText);
    // A gateway that does not parse, or that parses as 0, counts as no gateway and is not
    // reported.
    if (gateway && *gateway != 0 && !InSameSubnet(*gateway, device.address, *mask)) {
        problems.push_back({device.ip, device.mac,
                            "The gateway " + gatewayText + " lies outside the device's own subnet (" +
                                device.ip + "/" + maskText +
                                "). Correct the gateway or the netmask with Network Setup."});
    }
}

}  // namespace

SearchProblems FindDeviceProblems(const std::vector<tComUnitInfo>& records,
                                  const std::vector<AdapterAddress>& hostAddresses, bool foundByBroadcast) {
    const std::vector<Device> devices = addressedDevices(records);
    SearchProblems problems;
    for (const auto& device : devices) {
        compareWithOthers(device, devices, problems);
        checkOwnAddress(device, hostAddresses, problems);
        // The order of these calls fixes the order of a device's problems: comparisons, own
        // address, foreign subnet, own settings.
        if (foundByBroadcast) {
            checkForeignSubnet(device, hostAddresses, problems);
        }
        checkOwnSettings(device, problems);
    }
    return problems;
}

std::vector<AdapterAddress> HostAddresses(const AdapterQuery& query) {
    std::vector<AdapterAddress> addresses;
    // Addresses are concatenated in adapter order, and duplicates across adapters are kept.
    for (const auto& adapter : query.adapters) {
        addresses.insert(addresses.end(), adapter.addresses.begin(), adapter.addresses.end());
    }
    return addresses;
}

}  // namespace nodequest
