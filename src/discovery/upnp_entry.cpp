/*
 * Holds the label table that runs parallel to the UpnpText enum, and two filters applied to UPnP
 * entries. The first keeps only devices whose maker text names AXIS or Vivotek. The second removes
 * later entries that repeat an earlier unique device name.
 */
#include "discovery/upnp_entry.h"

#include <set>

namespace nodequest {

// Indexed by UpnpText, so entry i must stay the label of enum value i; adding a text means
// inserting it at the same place here, in the enum, and raising kUpnpTextCount.
const char* const kUpnpTextLabels[kUpnpTextCount] = {"Child",
                                                     "Description",
                                                     "Friendlyname",
                                                     "HasChildren",
                                                     "IconURL",
                                                     "IsRootDevice",
                                                     "ManufacturerName",
                                                     "ManufacturerURL",
                                                     "ModelName",
                                                     "ModelNumber",
                                                     "ModelURL",
                                                     "ParentDevice",
                                                     "PresentationURL",
                                                     "RootDevice",
                                                     "SerialNumber",
                                                     "Services",
                                                     "Type",
                                                     "UniqueDeviceName",
                                                     "UPC"};

bool IsKeptUpnpMaker(const UpnpEntry& entry) {
    const std::string& maker = entry.text(kUpnpManufacturerName);
    // A case-sensitive substring test, so a maker text spelled "axis" or "VIVOTEK" is not kept;
    // UpnpRecordFromEntry applies the same two tests.
    return maker.find("AXIS") != std::string::npos || maker.find("Vivotek") != std::string::npos;
}

void DropRepeatedDevices(std::vector<UpnpEntry>& entries) {
    std::set<std::string> seen;
    // erase_if keeps the remaining entries in their order; insert fails for a name already seen,
    // so the first entry with each name stays and later ones go, while empty names never touch the
    // set.
    std::erase_if(entries, [&seen](const UpnpEntry& entry) {
        const std::string& name = entry.text(kUpnpUniqueDeviceName);
        return !name.empty() && !seen.insert(name).second;
    });
}

}  // namespace nodequest
