#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace nodequest {

// Fetches one page with a plain GET within the limit, keeping at most `cap` bytes of the reply.
// The body of a 2xx reply, or nullopt when the address, the connection, the time or the status fails.
// `cut` (when given) tells whether the reply reached the cap, so its end is missing.
std::optional<std::string> FetchHttpPage(const std::string& url, std::chrono::milliseconds limit,
                                         std::size_t cap, bool* cut = nullptr);

}  // namespace nodequest
