#pragma once

#include <chrono>
#include <string>

#include "discovery/relay_failure.h"
#include "discovery/reply_parser.h"

namespace nodequest {

constexpr std::size_t kRelayPageCap = 1048576;

// The relay page's address for the relay text and the project box text.
std::string RelayPageAddress(const std::string& relay, const std::string& project);

// Fetches the relay page within the limit and reads its rows into the table. A relay that does not
// answer in time, or a page without rows, leaves the table empty (`failure`, when given, tells why).
// Returns the number of rows read.
int RunHttpRelaySearch(const std::string& relay, const std::string& project, std::chrono::milliseconds limit,
                       DeviceTable& table, RelayFailure* failure = nullptr);

}  // namespace nodequest
