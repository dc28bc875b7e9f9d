#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nodequest {

// The platform's dotted-address parser (inet_addr): accepts the forms it accepts and yields the
// address in network byte order, or nullopt for text that is not an address. 255.255.255.255 is
// indistinguishable from "no address" and is refused as well, as devices' texts have always been.
std::optional<std::uint32_t> ParseDottedAddress(const std::string& text);

}  // namespace nodequest
