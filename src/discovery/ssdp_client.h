#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "discovery/ssdp_message.h"
#include "platform/log.h"

namespace nodequest {

// One datagram received during a search and the IPv4 address it came from.
struct SsdpDatagram {
    std::string text;
    std::string sourceIp;
};

struct SsdpSearchOptions {
    std::vector<std::string> adapterAddresses;  // the search leaves through each of them
    // The multicast group; tests aim the search at loopback responders instead.
    std::vector<std::string> destinations = {kSsdpGroup};
    int port = kSsdpPort;
    std::string searchTarget = kSsdpRootDevice;
    int maxWaitSeconds = 2;  // the MX devices spread their answers over
    std::chrono::milliseconds searchTime{3000};
    std::size_t maxDatagrams = 2048;
};

// Sends the M-SEARCH on every adapter (twice, as datagrams get lost) and collects whatever arrives until
// the search time has passed or `maxDatagrams` are in.
std::vector<SsdpDatagram> CollectSsdpAnswers(const SsdpSearchOptions& options, Log& log);

}  // namespace nodequest
