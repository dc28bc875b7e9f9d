#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace nodequest {

// The texts kept for one UPnP device, in the order the detail dialog shows them.
enum UpnpText : std::size_t {
    kUpnpChildren = 0,
    kUpnpDescription,
    kUpnpFriendlyName,
    kUpnpHasChildren,
    kUpnpIconUrl,
    kUpnpIsRootDevice,
    kUpnpManufacturerName,
    kUpnpManufacturerUrl,
    kUpnpModelName,
    kUpnpModelNumber,
    kUpnpModelUrl,
    kUpnpParentDevice,
    kUpnpPresentationUrl,
    kUpnpRootDevice,
    kUpnpSerialNumber,
    kUpnpServices,
    kUpnpType,
    kUpnpUniqueDeviceName,
    kUpnpUpc,
};
constexpr std::size_t kUpnpTextCount = 19;

// One UPnP device: every text starts empty and is filled from that device's own description only.
struct UpnpEntry {
    std::array<std::string, kUpnpTextCount> texts;

    const std::string& text(UpnpText index) const { return texts[index]; }
    std::string& text(UpnpText index) { return texts[index]; }
};

// The detail dialog's label of each text ("Child", "Description", ...), also the keys of JSON output.
extern const char* const kUpnpTextLabels[kUpnpTextCount];

// Only cameras of the two makers the grid lists are kept: manufacturer containing "AXIS" or "Vivotek".
bool IsKeptUpnpMaker(const UpnpEntry& entry);

// A device reached through two adapters answers with two locations: only its first entry stays
// (entries without a unique device name are all kept).
void DropRepeatedDevices(std::vector<UpnpEntry>& entries);

}  // namespace nodequest
