#include "cli/search_options.h"

#include <algorithm>

#include "discovery/adapter_table.h"
#include "discovery/relay_http_search.h"
#include "platform/http_url.h"
#include "platform/ipv4.h"
#include "platform/os_description.h"
#include "ui/delay_caption.h"

namespace nodequest::cli {

std::string BuildSearchRequest(const SearchOptions& options, SearchRequest& request, Log& log) {
    AdapterSelector selector;
    StartSockets(log);
    StartAdapters(QueryPlatformAdapters(), OsDescription(), kAllNetCard, request.adapters, selector, log);
    request.delay = DelayFromEnglishWord(options.delay);
    request.project = options.project;
    request.sortColumn = options.sortColumn;
    request.relaySelected = !options.relay.empty();
    request.relayAddress = options.relay;
    request.relayProtocol = options.protocol;
    if (request.relaySelected && options.protocol == "HttpCmd") {
        return ParseHttpUrl(RelayPageAddress(options.relay, options.project))
                   ? ""
                   : "bad relay address " + options.relay;
    }
    if (request.relaySelected && !ParseDottedAddress(options.relay)) {
        return "bad relay address " + options.relay;
    }
    if (request.relaySelected && options.protocol == "TCP") {
        return "";
    }
    if (options.adapter == "all") {
        request.adapterIndex = request.adapters.count();
        return request.adapters.count() > 0 ? "" : "no adapter";
    }
    request.adapterText = options.adapter.empty() ? selector.text : options.adapter;
    if (request.adapters.count() == 0 && options.adapter.empty()) {
        return "no adapter";
    }
    if (!ParseDottedAddress(request.adapterText)) {
        return "bad adapter address " + request.adapterText;
    }
    const auto& addresses = request.adapters.addresses();
    const auto found = std::find(addresses.begin(), addresses.end(), request.adapterText);
    request.adapterIndex = found == addresses.end() ? -1 : static_cast<int>(found - addresses.begin());
    return "";
}

}  // namespace nodequest::cli
