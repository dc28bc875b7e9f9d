#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/socket_handle.h"

namespace nodequest {

// Why a page fetch brought no page. A failed connection tells its kind; `status` holds the reply's
// status when it was not 2xx.
struct PageFetchFailure {
    enum Kind { kNone, kBadAddress, kUnresolved, kConnect, kNoReply, kStatus };
    Kind kind = kNone;
    ConnectFailure connect = ConnectFailure::kNone;
    int status = 0;
};

// Fetches one page with a plain GET within the limit, keeping at most `cap` bytes of the reply.
// The body of a 2xx reply, or nullopt when the address, the connection, the time or the status fails
// (`failure`, when given, tells which). `cut` (when given) tells whether the reply reached the cap, so
// its end is missing.
std::optional<std::string> FetchHttpPage(const std::string& url, std::chrono::milliseconds limit,
                                         std::size_t cap, bool* cut = nullptr,
                                         PageFetchFailure* failure = nullptr);

}  // namespace nodequest
