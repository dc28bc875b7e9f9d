#pragma once

#include <string>
#include <vector>

#include "discovery/onvif_search.h"
#include "discovery/search_request.h"
#include "platform/network_adapters.h"

namespace nodequest {

// The adapters an ONVIF search goes out on: every IPv4 address of the host for "All NetCard" (`chosen`
// empty), else the chosen address, with the netmask the platform reports for it (255.255.255.255 for an
// address it does not list, such as loopback, so nothing else counts as its subnet).
std::vector<OnvifSearchAdapter> OnvifAdaptersFor(const AdapterQuery& query, const std::string& chosen);

// The ONVIF search beside the device search the request describes: the same adapter (or every one for
// "All NetCard") and a window within the search's own wait.
OnvifSearchOptions OnvifSearchFor(const SearchRequest& request, const AdapterQuery& query);

}  // namespace nodequest
