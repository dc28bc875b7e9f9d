#pragma once

#include <string>
#include <string_view>

#include "deviceops/onvif_replies.h"

namespace nodequest {

// Where a device's media service answers, from GetCapabilities (Media/XAddr) or from GetServices (the
// XAddr of the service whose namespace is the media one).
OnvifReply<std::string> ParseMediaAddressFromCapabilities(std::string_view body);
OnvifReply<std::string> ParseMediaAddressFromServices(std::string_view body);

// The token of the first media profile of a GetProfiles reply.
OnvifReply<std::string> ParseFirstProfileToken(std::string_view body);

// The address a GetSnapshotUri reply gives (MediaUri/Uri).
OnvifReply<std::string> ParseSnapshotUri(std::string_view body);

}  // namespace nodequest
