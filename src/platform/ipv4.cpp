#include "platform/ipv4.h"

#include <array>
#include <cstring>

namespace nodequest {

std::optional<std::uint32_t> ParseDottedAddress(const std::string& text) {
    std::array<std::uint8_t, 4> parts{};
    std::size_t part = 0;
    int digits = 0;
    unsigned value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if ((digits > 0 && value == 0) || (value = value * 10 + static_cast<unsigned>(c - '0')) > 255) {
                return std::nullopt;
            }
            ++digits;
        } else if (c == '.' && digits > 0 && part < parts.size() - 1) {
            parts[part++] = static_cast<std::uint8_t>(value);
            value = 0;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (part != parts.size() - 1 || digits == 0) {
        return std::nullopt;
    }
    parts[part] = static_cast<std::uint8_t>(value);
    std::uint32_t address = 0;
    std::memcpy(&address, parts.data(), sizeof(address));  // the parts in wire order
    return address == kLimitedBroadcast ? std::nullopt : std::optional(address);
}

std::string DottedAddressText(std::uint32_t address) {
    std::array<std::uint8_t, 4> parts{};
    std::memcpy(parts.data(), &address, sizeof(address));
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
           std::to_string(parts[3]);
}

}  // namespace nodequest
