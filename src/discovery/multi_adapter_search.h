#pragma once

#include <vector>

#include "discovery/adapter_table.h"
#include "discovery/search_pass.h"

namespace nodequest {

// Sends the encoded text on every adapter's send socket (all) or on the first one only, to the
// broadcast destination; -1 when any send failed.
int SendOnAdapters(const std::vector<SocketHandle>& sendSockets, const std::string& text, bool all,
                   const DiscoveryEndpoints& endpoints);

// Answers kept before collection stops, so that a flood of foreign datagrams, which never lets an
// event wait time out, cannot hold the search or its memory without end.
constexpr std::size_t kMultiReplyLimit = 16000;
constexpr std::size_t kMultiReplyBytes = 64 * 1024 * 1024;

struct MultiAdapterResult {
    bool socketsOpened = false;  // false: a receive socket could not be opened, nothing was sent
    PassCounts counts;
    std::vector<int> adapterAnswers;  // answers received per adapter, in the table's order
};

// Broadcasts a flag-00 search on every adapter at once, collects answers with one resend, then
// decodes and parses them into the table.
MultiAdapterResult RunMultiAdapterSearch(const AdapterTable& adapters, UdpSearchContext& context);

}  // namespace nodequest
