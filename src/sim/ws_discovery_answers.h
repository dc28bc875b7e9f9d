#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/soap_xml.h"
#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// A Probe or Resolve as a simulated camera reads it.
struct DiscoveryRequest {
    bool resolve = false;
    std::string messageId;
    std::vector<QualifiedName> types;  // a Probe's Types; empty asks for every device
    std::string endpoint;              // a Resolve's endpoint
};
std::optional<DiscoveryRequest> ParseDiscoveryRequest(std::string_view text);

// The standard's matching rule: every probed type is one the camera declares.
bool ProbeMatchesCamera(const std::vector<QualifiedName>& probed, const OnvifSimCamera& camera);

// The XAddrs the camera serves ("{port}" in them standing for the device service's port); a camera whose
// xaddrs are "-" leaves them out of its ProbeMatch only and gives the default ones to a Resolve.
std::string AdvertisedXAddrs(const OnvifSimCamera& camera, int httpPort);

// Where the camera is in its own sequence of messages (AppSequence).
struct AppSequence {
    unsigned long long instanceId = 1;
    unsigned long long messageNumber = 1;
};

// The ProbeMatches or ResolveMatches answer to the request, with a MessageID of its own.
std::string BuildDiscoveryAnswer(const OnvifSimCamera& camera, int httpPort, const DiscoveryRequest& request,
                                 const AppSequence& sequence);

}  // namespace nodequest::sim
