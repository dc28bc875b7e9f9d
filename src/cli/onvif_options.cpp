#include "cli/onvif_options.h"

#include "discovery/onvif_adapters.h"
#include "discovery/onvif_range.h"

namespace nodequest::cli {

std::string BuildOnvifSearch(const SearchRequest& request, const std::string& range, OnvifSearchOptions& options) {
    const bool all = request.adapters.selectsAllAdapters(request.adapterIndex);
    options.adapters = OnvifAdaptersFor(QueryPlatformAdapters(), all ? "" : request.adapterText);
    if (options.adapters.empty()) {
        return "no adapter";
    }
    if (!range.empty()) {
        OnvifRange parsed = ParseOnvifRange(range);
        if (!parsed.error.empty()) {
            return "bad --onvif-range " + range + ": " + parsed.error;
        }
        options.rangeTargets = std::move(parsed.addresses);
    }
    options.window = OnvifWindowForDelay(request.delay);
    return "";
}

}  // namespace nodequest::cli
