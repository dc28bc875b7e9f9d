#include "ui/browse_address.h"

#include <charconv>

namespace nodequest {

std::string BrowseAddress(const tComUnitInfo& record) {
    constexpr unsigned kDefaultPort = 80;
    const std::string_view portText = fieldText(record.trigger_port);
    unsigned port = kDefaultPort;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end == portText.data() || port > 65535) {
        port = kDefaultPort;
    }
    return "http://" + std::string(fieldText(record.ip)) + ":" + std::to_string(port);
}

}  // namespace nodequest
