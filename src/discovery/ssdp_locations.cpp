#include "discovery/ssdp_locations.h"

#include <algorithm>

#include "platform/http_url.h"

namespace nodequest {

std::vector<std::string> DescriptionLocations(const std::vector<SsdpDatagram>& datagrams, std::size_t limit,
                                              Log& log) {
    std::vector<std::string> locations;
    for (const SsdpDatagram& datagram : datagrams) {
        const std::optional<SsdpAnswer> answer = ParseSsdpAnswer(datagram.text);
        if (!answer) {
            log.printf("SSDP datagram from [%s] without LOCATION dropped\n", datagram.sourceIp.c_str());
            continue;
        }
        const std::optional<HttpUrl> url = ParseHttpUrl(answer->location);
        if (!url || url->host != datagram.sourceIp) {
            // A location elsewhere would make us fetch from a host that never answered.
            log.printf("SSDP location of [%s] on another host dropped\n", datagram.sourceIp.c_str());
            continue;
        }
        if (std::find(locations.begin(), locations.end(), answer->location) != locations.end()) {
            continue;
        }
        if (locations.size() >= limit) {
            log.printf("SSDP location limit %zu reached\n", limit);
            break;
        }
        locations.push_back(answer->location);
    }
    return locations;
}

}  // namespace nodequest
