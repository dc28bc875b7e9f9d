#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// SSDP search over UDP: an M-SEARCH request to the multicast group and the unicast "HTTP/1.1 200 OK"
// answers of devices, both HTTP-style header blocks:
//   M-SEARCH * HTTP/1.1            HTTP/1.1 200 OK
//   HOST: 239.255.255.250:1900     LOCATION: http://10.0.0.5:80/description.xml
//   MAN: "ssdp:discover"           ST: upnp:rootdevice
//   MX: 2                          USN: uuid:...::upnp:rootdevice
//   ST: upnp:rootdevice
constexpr const char* kSsdpGroup = "239.255.255.250";
constexpr int kSsdpPort = 1900;
constexpr const char* kSsdpRootDevice = "upnp:rootdevice";
constexpr const char* kSsdpAll = "ssdp:all";

std::string BuildSsdpSearch(std::string_view searchTarget, int maxWaitSeconds);

// The search target of an M-SEARCH request, or nullopt when the text is not one.
std::optional<std::string> ParseSsdpSearch(std::string_view text);

struct SsdpAnswer {
    std::string location;
    std::string searchTarget;
    std::string usn;
    std::string server;
};

std::string BuildSsdpAnswer(const SsdpAnswer& answer);

// A "200" answer with a LOCATION; nullopt for anything else (requests, errors, no LOCATION).
std::optional<SsdpAnswer> ParseSsdpAnswer(std::string_view text);

}  // namespace nodequest
