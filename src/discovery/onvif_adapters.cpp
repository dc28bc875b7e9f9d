#include "discovery/onvif_adapters.h"

namespace nodequest {

std::vector<OnvifSearchAdapter> OnvifAdaptersFor(const AdapterQuery& query, const std::string& chosen) {
    std::vector<OnvifSearchAdapter> adapters;
    for (const PlatformAdapter& adapter : query.adapters) {
        for (const AdapterAddress& address : adapter.addresses) {
            if (chosen.empty() || address.ip == chosen) {
                adapters.push_back({address.ip, address.mask});
            }
        }
    }
    if (!chosen.empty() && adapters.empty()) {
        adapters.push_back({chosen, "255.255.255.255"});
    }
    return adapters;
}

OnvifSearchOptions OnvifSearchFor(const SearchRequest& request, const AdapterQuery& query) {
    OnvifSearchOptions options;
    const bool all = request.adapters.selectsAllAdapters(request.adapterIndex);
    options.adapters = OnvifAdaptersFor(query, all ? "" : request.adapterText);
    options.window = OnvifWindowForDelay(request.delay);
    return options;
}

}  // namespace nodequest
