#pragma once

#include <cstdint>

namespace nodequest {

// Rules on IPv4 addresses and netmasks in network byte order, shared by the address plan checks and
// the search diagnostics.

// True when the mask's one bits run unbroken from the top (0.0.0.0 and 255.255.255.255 included).
bool IsContiguousNetmask(std::uint32_t mask);

// True when both addresses lie in the same subnet under `mask`.
bool InSameSubnet(std::uint32_t a, std::uint32_t b, std::uint32_t mask);

}  // namespace nodequest
