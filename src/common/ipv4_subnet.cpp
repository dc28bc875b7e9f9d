#include "common/ipv4_subnet.h"

namespace nodequest {
namespace {

std::uint32_t hostOrder(std::uint32_t networkOrder) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&networkOrder);
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

bool IsContiguousNetmask(std::uint32_t mask) {
    const std::uint32_t host = hostOrder(mask);
    const std::uint32_t zeros = ~host;
    // The zero bits must form one run at the bottom: adding one to them carries through all of them.
    return (zeros & (zeros + 1)) == 0;
}

bool InSameSubnet(std::uint32_t a, std::uint32_t b, std::uint32_t mask) {
    return ((a ^ b) & mask) == 0;
}

}  // namespace nodequest
