#pragma once

#include <string>

#include "discovery/onvif_search.h"
#include "discovery/search_request.h"

namespace nodequest::cli {

// The ONVIF search beside the device search the request describes: the same adapter (or all of them)
// and window, the Probes also sent to each address of `range` ("FIRST-LAST", "" for none). "" when it can
// run, else the reason.
std::string BuildOnvifSearch(const SearchRequest& request, const std::string& range,
                             OnvifSearchOptions& options);

}  // namespace nodequest::cli
