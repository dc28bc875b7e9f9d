#include "discovery/xaddr_choice.h"

#include <optional>

#include "common/ipv4_subnet.h"
#include "platform/http_url.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

bool isLoopback(std::uint32_t address) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    return bytes[0] == 127;
}

bool reachable(const HttpUrl& url, std::uint32_t sourceAddress, const ArrivalAdapter& adapter) {
    const std::optional<std::uint32_t> host = ParseDottedAddress(url.host);
    if (!host) {
        return false;  // IPv6 or a name: the adapter's IPv4 subnet says nothing about it
    }
    if (isLoopback(*host)) {
        return isLoopback(sourceAddress);
    }
    return InSameSubnet(*host, adapter.address, adapter.netmask);
}

std::string urlText(const std::string& host, const HttpUrl& url) {
    return "http://" + host + ":" + std::to_string(url.port) + url.path;
}

}  // namespace

std::string ChooseXAddr(const std::vector<std::string>& xaddrs, std::uint32_t sourceAddress,
                        const ArrivalAdapter& adapter) {
    std::optional<HttpUrl> firstHttp;
    std::optional<HttpUrl> firstIpv4;
    for (const std::string& xaddr : xaddrs) {
        const std::optional<HttpUrl> url = ParseHttpUrl(xaddr);
        if (!url) {
            continue;
        }
        if (reachable(*url, sourceAddress, adapter)) {
            return xaddr;
        }
        if (!firstHttp) {
            firstHttp = url;
        }
        if (!firstIpv4 && ParseDottedAddress(url->host)) {
            firstIpv4 = url;
        }
    }
    // The service an IPv4 XAddr names is the one the source address serves; an IPv6 one may differ.
    const std::optional<HttpUrl>& pattern = firstIpv4 ? firstIpv4 : firstHttp;
    return pattern ? urlText(DottedAddressText(sourceAddress), *pattern) : "";
}

}  // namespace nodequest
