#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "discovery/adapter_table.h"
#include "discovery/search_request.h"
#include "netconfig/single_setup.h"
#include "platform/discovery_sockets.h"
#include "platform/log.h"

namespace nodequest {

// The waits of a setup exchange.
struct SetupWaits {
    std::chrono::milliseconds collection{3000};  // multi-adapter: how long answers are read
    std::chrono::milliseconds eventWait{333};    // multi-adapter: one wait for any adapter
    std::chrono::milliseconds silence{500};      // single-adapter: a wait this long without answer ends it
};

// Answers read before an exchange stops listening, so a flood of datagrams cannot hold it forever.
constexpr int kSetupReplyLimit = 4000;

// Where the main window's choices send a setup packet.
struct SetupRoute {
    AdapterTable adapters;
    bool multiAdapter = false;                // "All NetCard" selected
    std::string adapterText;                  // the adapter selector's address (single-adapter mode)
    std::optional<std::string> relayAddress;  // "IP Relay" selected: packets go to the relay
    DiscoveryEndpoints endpoints;
    SetupWaits waits;
};

// Setup packets take the way the search took: the same adapters, relay and ports.
SetupRoute SetupRouteOf(const SearchRequest& request);

// The setup exchange over UDP: in multi-adapter mode through a send and a receive socket per adapter,
// in single-adapter mode through one socket bound to the chosen adapter.
class UdpSetupTransport : public SetupTransport {
  public:
    UdpSetupTransport(SetupRoute route, Log& log) : m_route(std::move(route)), m_log(log) {}

    bool multiAdapter() const override { return m_route.multiAdapter; }
    bool exchange(const std::string& payload, bool awaitReplies,
                  const std::function<void(const char* data, std::size_t length)>& onReply) override;

  private:
    bool exchangeOnAllAdapters(const std::string& payload,
                               const std::function<void(const char*, std::size_t)>& onReply);
    bool exchangeOnOneAdapter(const std::string& payload, bool awaitReplies,
                              const std::function<void(const char*, std::size_t)>& onReply);

    SetupRoute m_route;
    Log& m_log;
};

}  // namespace nodequest
