#pragma once

#include <string>
#include <vector>

#include "discovery/search_engine.h"
#include "ui/search_problem.h"

namespace nodequest {

// What the search tried, for the problems of the search as a whole.
struct SearchSetting {
    std::vector<std::string> adapterAddresses;  // the adapters in the search's order
    std::string relay;                          // the relay text, "" for a broadcast search
    std::string protocol;                       // the relay protocol: TCP, HttpCmd or UDP
};

// The problems of the search as a whole: an adapter that got no answer while others did, a receive
// store that filled, and why a relay search found nothing.
SearchProblems FindSearchProblems(const DeviceSearchResult& result, const SearchSetting& setting);

// Every problem of a search: the search's own first, then the devices'.
SearchProblems DiagnoseSearch(const DeviceSearchResult& result, const SearchSetting& setting,
                              const std::vector<AdapterAddress>& hostAddresses);

}  // namespace nodequest
