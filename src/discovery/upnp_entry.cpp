#include "discovery/upnp_entry.h"

namespace nodequest {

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
    return maker.find("AXIS") != std::string::npos || maker.find("Vivotek") != std::string::npos;
}

}  // namespace nodequest
