/*
 * Fills ONVIF search options from a device search request and the platform's adapters, then adds
 * the --onvif-range addresses. It returns the first reason the search cannot run, or "".
 */
#include "cli/onvif_options.h"

#include "discovery/onvif_adapters.h"
#include "discovery/onvif_range.h"

namespace nodequest::cli {

std::string BuildOnvifSearch(const SearchRequest& request, const std::string& range,
                             OnvifSearchOptions& options) {
    options = OnvifSearchFor(request, QueryPlatformAdapters());
    // The adapter check comes first, so with no adapter a malformed range is never parsed or
    // reported.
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
    return "";
}

}  // namespace nodequest::cli
