#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nodequest {

// The limited broadcast address, the same in either byte order.
constexpr std::uint32_t kLimitedBroadcast = 0xffffffffu;
constexpr const char* kLimitedBroadcastText = "255.255.255.255";

// Reads a dotted IPv4 address: exactly four decimal parts, each 0 to 255, no leading zeros (which other
// parsers read as octal). Yields the address in network byte order, or nullopt for any other text and
// for 255.255.255.255, which has always stood for "no address".
std::optional<std::uint32_t> ParseDottedAddress(const std::string& text);

// The dotted text of an address in network byte order.
std::string DottedAddressText(std::uint32_t address);

}  // namespace nodequest
