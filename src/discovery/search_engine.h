#pragma once

#include <string>

#include "discovery/relay_failure.h"
#include "discovery/reply_parser.h"
#include "discovery/search_method.h"
#include "discovery/search_request.h"
#include "discovery/single_adapter_search.h"
#include "platform/log.h"

namespace nodequest {

// Everything one search found and how it ran.
struct DeviceSearchResult {
    SearchMethod method = SearchMethod::kSingleAdapter;
    bool ran = true;            // false when the search's receive sockets could not be opened
    bool throughRelay = false;  // the rows came from a relay rather than from broadcast answers
    PassCounts counts;
    std::string warning;              // a warning box text, "" when none
    bool storeFull = false;           // one adapter's receive store filled: more answered than it holds
    std::vector<int> adapterAnswers;  // all-adapter search: answers per adapter, in the table's order
    RelayFailure relayFailure;        // why a relay search read no devices
    DeviceTable table;
};

// Runs one whole search on the calling thread: chooses the method, sends and collects the answers.
DeviceSearchResult RunDeviceSearch(const SearchRequest& request, Log& log);

}  // namespace nodequest
