#pragma once

#include <string>

#include "discovery/delay_time.h"
#include "discovery/packet_codec.h"
#include "discovery/reply_parser.h"
#include "platform/discovery_sockets.h"
#include "platform/log.h"

namespace nodequest {

// What the UDP search modes share while they run.
struct UdpSearchContext {
    const SearchWaits& waits;
    const DiscoveryEndpoints& endpoints;
    const FamilyWord& family;
    DeviceTable& table;
    Log& log;
};

// Answers counted in the first pass (before the resend) and in the second.
struct PassCounts {
    int first = 0;
    int second = 0;
};

}  // namespace nodequest
