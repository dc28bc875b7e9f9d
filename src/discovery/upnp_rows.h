#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/device_record.h"
#include "discovery/reply_parser.h"
#include "discovery/upnp_entry.h"

namespace nodequest {

constexpr const char* kAxisModel = "Axis 200 Series";
constexpr const char* kVivotekModel = "VivoTek 7000 Series";
constexpr const char* kUpnpNullText = "NULL";

// The record of a device found by a protocol that tells none of its network settings (UPnP, ONVIF):
// "NULL" in netmask, gateway, DNS, MAC, device and note, which also keeps the setup commands off its row.
tComUnitInfo RecordWithoutSettings();

// The device record of a kept UPnP entry, or nullopt when the entry is not listed: another maker, a
// Vivotek friendly name without "(", or a presentation URL without "//" or without "/" after its host.
std::optional<tComUnitInfo> UpnpRecordFromEntry(const UpnpEntry& entry);

// The records of the entries that are listed, in entry order.
std::vector<tComUnitInfo> UpnpRecordsFromEntries(const std::vector<UpnpEntry>& entries);

// What the window shows after the UPnP rows are in: the device count of the status label and whether
// the firmware-version button is enabled.
struct UpnpRowsOutcome {
    int deviceCount = 0;
    bool firmwareButtonEnabled = false;
};

// Adds the records to the device list and the grid after a search. `projectText` is the project box,
// `foundFlag` whether the search itself left a device row. With project "UPNP" the search's rows are
// dropped; with "ALL" and no device from the search the blank row 1 is reused.
UpnpRowsOutcome ApplyUpnpRows(const std::vector<tComUnitInfo>& records, std::string_view projectText,
                              bool foundFlag, DeviceTable& table);

// The status label: "%d %s" with the count and the catalogue's "device(s) found!".
std::string DevicesFoundText(int count, std::string_view foundText = "device(s) found!");

}  // namespace nodequest
