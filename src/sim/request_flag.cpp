/*
 * Decodes a discovery payload and reads the two decimal digits after its first comma as the
 * request's flag.
 */
#include "sim/request_flag.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace nodequest::sim {

std::optional<int> RequestFlag(std::string_view payload) {
    // The buffer starts zeroed, so strnlen finds the end of what the decoder wrote, and stops at
    // the buffer's size when no NUL follows.
    std::vector<char> plain(kPacketBufferSize);
    DecodeDiscoveryPayload(payload, plain.data(), plain.size());
    const std::string_view text(plain.data(), strnlen(plain.data(), plain.size()));
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.size() < comma + 3 ||
        !std::isdigit(static_cast<unsigned char>(text[comma + 1])) ||
        !std::isdigit(static_cast<unsigned char>(text[comma + 2]))) {
        return std::nullopt;
    }
    // Only two digits are read: "x,02,..." gives 2, and so does "x,023".
    return (text[comma + 1] - '0') * 10 + (text[comma + 2] - '0');
}

}  // namespace nodequest::sim
