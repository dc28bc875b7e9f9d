#include "platform/ipv4.h"

#include <arpa/inet.h>

namespace nodequest {

std::optional<std::uint32_t> ParseDottedAddress(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1 || address.s_addr == INADDR_NONE) {
        return std::nullopt;
    }
    return address.s_addr;
}

}  // namespace nodequest
