#pragma once

#include <string_view>

#include "discovery/adapter_table.h"

namespace nodequest {

enum class SearchMethod { kHttpRelay, kTcpRelay, kMultiAdapter, kSingleAdapter };

// The protocols the protocol box lists, its first entry first.
inline constexpr std::string_view kRelayProtocols[] = {"TCP", "HttpCmd", "UDP"};

// The method a search runs: the relay protocols "HttpCmd" and "TCP" when "IP Relay" is selected;
// otherwise (also a relay with any other protocol, carried over UDP) the adapter selector decides.
SearchMethod ChooseSearchMethod(bool relaySelected, std::string_view relayProtocol,
                                const AdapterTable& adapters, int adapterIndex);

// Which of the relay box, the protocol box and the adapter selector a method switch enables.
struct MethodBoxes {
    bool relayBoxEnabled;
    bool protocolBoxEnabled;
    bool adapterSelectorEnabled;
};

// "Local Broadcast" (relay false) or "IP Relay" (relay true) became selected.
MethodBoxes BoxesForMethod(bool relaySelected);

}  // namespace nodequest
