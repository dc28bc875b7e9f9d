#include "platform/ipv4.h"

#include <arpa/inet.h>

namespace nodequest {

std::optional<std::uint32_t> ParseDottedAddress(const std::string& text) {
    const in_addr_t address = inet_addr(text.c_str());
    if (address == INADDR_NONE) {
        return std::nullopt;
    }
    return address;
}

}  // namespace nodequest
