#pragma once

#include <string>

#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// The answer elements (SOAP Body content) of a simulated camera's service list and media service, each
// declaring its own prefixes. `serviceRoot` is "http://address:port" of the camera's services.
std::string CapabilitiesAnswer(const std::string& serviceRoot);
std::string ServicesAnswer(const std::string& serviceRoot);
std::string ProfilesAnswer();
std::string SnapshotUriAnswer(const std::string& uri);

// The profile token ProfilesAnswer gives, which GetSnapshotUri must name.
inline constexpr const char* kSimProfileToken = "profile_1";

// The picture a camera serves, as the bytes of an HTTP reply: its own JPEG, or the fault it is set to.
std::string SnapshotReply(const OnvifSimCamera& camera);

}  // namespace nodequest::sim
