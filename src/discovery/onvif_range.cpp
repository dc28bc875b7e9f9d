#include "discovery/onvif_range.h"

#include <optional>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

std::optional<std::uint32_t> hostOrderAddress(std::string_view text) {
    const std::optional<std::uint32_t> address = ParseDottedAddress(std::string(text));
    if (!address) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(&*address);
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

std::string dottedText(std::uint32_t hostOrder) {
    return std::to_string(hostOrder >> 24) + "." + std::to_string((hostOrder >> 16) & 0xff) + "." +
           std::to_string((hostOrder >> 8) & 0xff) + "." + std::to_string(hostOrder & 0xff);
}

}  // namespace

OnvifRange ParseOnvifRange(std::string_view text) {
    OnvifRange range;
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        range.error = "a range is written FIRST-LAST, e.g. 10.1.0.1-10.1.0.254";
        return range;
    }
    const std::optional<std::uint32_t> first = hostOrderAddress(text.substr(0, dash));
    const std::optional<std::uint32_t> last = hostOrderAddress(text.substr(dash + 1));
    if (!first || !last) {
        range.error = "both ends of the range must be IPv4 addresses";
    } else if (*first > *last) {
        range.error = "the range's first address lies above its last";
    } else if (*last - *first >= kMaxOnvifRangeAddresses) {
        range.error = "a range holds at most " + std::to_string(kMaxOnvifRangeAddresses) + " addresses";
    } else {
        for (std::uint32_t address = *first; address <= *last; ++address) {
            range.addresses.push_back(dottedText(address));
            if (address == *last) {
                break;  // 255.255.255.254 would otherwise wrap
            }
        }
    }
    return range;
}

}  // namespace nodequest
