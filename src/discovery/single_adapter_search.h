#pragma once

#include <optional>
#include <string>

#include "discovery/search_pass.h"

namespace nodequest {

constexpr std::size_t kReplySlotSize = 512;
constexpr int kRepliesPerPass = 4000;
constexpr const char* kReceiveBufferFull = "Receive buffer is full.";

// Where single-adapter mode sends: flag 00 to the broadcast destination, or flag 02 to a relay.
struct SingleAdapterTarget {
    std::string adapterAddress;
    std::optional<std::string> relayAddress;
};

struct SingleAdapterResult {
    bool socketOpened = false;
    PassCounts counts;
    bool storeFull = false;  // the second pass filled its store ("Receive buffer is full.")
};

// Two search passes through one socket bound to the adapter, answers kept in 512-byte slots and
// decoded after both passes.
SingleAdapterResult RunSingleAdapterSearch(const SingleAdapterTarget& target, UdpSearchContext& context);

}  // namespace nodequest
