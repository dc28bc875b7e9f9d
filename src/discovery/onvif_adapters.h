#pragma once

#include <string>
#include <vector>

#include "discovery/onvif_search.h"
#include "platform/network_adapters.h"

namespace nodequest {

// The adapters an ONVIF search goes out on: every IPv4 address of the host for "All NetCard" (`chosen`
// empty), else the chosen address, with the netmask the platform reports for it (255.255.255.255 for an
// address it does not list, such as loopback, so nothing else counts as its subnet).
std::vector<OnvifSearchAdapter> OnvifAdaptersFor(const AdapterQuery& query, const std::string& chosen);

}  // namespace nodequest
