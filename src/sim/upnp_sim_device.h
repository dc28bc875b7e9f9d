#pragma once

#include <string>
#include <vector>

namespace nodequest::sim {

struct UpnpSimIcon {
    std::string mimeType = "image/gif";
    int width = 32;
    int height = 32;
    int depth = 8;
    std::string url = "/icon.gif";
};

// How a simulated camera misbehaves, so tests see that bad devices are dropped or bounded.
enum class UpnpSimFault {
    kNone,
    kNoLocation,       // answers the search without a LOCATION
    kForeignLocation,  // answers with a location on another host
    kNotXml,           // serves text that is not XML
    kHuge,             // serves a description far beyond any sane size
    kSlow,             // accepts the connection and never answers
};

// One simulated UPnP root device: what its description says and how it behaves.
struct UpnpSimDevice {
    std::string manufacturer = "AXIS";
    std::string friendlyName = "AXIS P1346 - 00408C123456";
    std::string modelDescription = "AXIS P1346 Network Camera";
    std::string modelName = "AXIS P1346";
    std::string modelNumber = "P1346";
    std::string presentationUrl;  // written as given; empty leaves the element out
    std::string serialNumber = "00408C123456";
    std::string udn = "uuid:Upnp-BasicDevice-1_0-00408C123456";
    std::string upc;
    std::string urlBase;  // empty leaves the element out
    std::vector<UpnpSimIcon> icons;
    std::vector<std::string> childNames;
    std::vector<std::string> serviceTypes = {"urn:axis-com:service:BasicService:1"};
    UpnpSimFault fault = UpnpSimFault::kNone;
    std::string foreignLocation;  // the location announced with kForeignLocation
};

}  // namespace nodequest::sim
