#include "platform/random_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace nodequest {

// getentropy blocks until the kernel's pool is seeded and never returns a short read, but gives at most
// 256 bytes a call.
bool FillRandomBytes(std::span<std::uint8_t> bytes) {
    constexpr std::size_t kLargestCall = 256;
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), kLargestCall);
        if (::getentropy(bytes.data(), chunk) != 0) {
            return false;
        }
        bytes = bytes.subspan(chunk);
    }
    return true;
}

}  // namespace nodequest
