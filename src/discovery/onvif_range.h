#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// The most addresses one range may probe: a /20, sent paced inside the search's wait.
inline constexpr std::size_t kMaxOnvifRangeAddresses = 4096;

// The addresses of "FIRST-LAST" (dotted IPv4, FIRST not above LAST, both ends included), or the reason
// the text is refused.
struct OnvifRange {
    std::vector<std::string> addresses;
    std::string error;  // empty when `addresses` holds the range
};
OnvifRange ParseOnvifRange(std::string_view text);

}  // namespace nodequest
