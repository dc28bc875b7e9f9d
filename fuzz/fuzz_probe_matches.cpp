// A datagram on the WS-Discovery socket: an answer to the tool's Probe or Resolve, or a Probe the simulator
// reads. The answer's lists go on into the XAddr choice, the ONVIF filter and the scope reading.
#include <algorithm>

#include "discovery/onvif_filter.h"
#include "discovery/onvif_scopes.h"
#include "discovery/probe_matches.h"
#include "discovery/xaddr_choice.h"
#include "fuzz_input.h"
#include "sim/ws_discovery_answers.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    if (const auto answer = ParseDiscoveryAnswer(text)) {
        fuzz::Require(answer->matches.size() <= kMaxMatchesPerAnswer);
        for (const DiscoveryMatch& match : answer->matches) {
            fuzz::Require(!match.endpoint.empty() && match.endpoint.size() <= kMaxItemLength);
            fuzz::Require(match.types.size() <= kMaxListItems && match.scopes.size() <= kMaxListItems &&
                          match.xaddrs.size() <= kMaxListItems);
            const std::string chosen = ChooseXAddr(match.xaddrs, 0x0100000a, {0x0100000a, 0x00ffffff});
            // Either one of the advertised addresses or one built from the source address.
            fuzz::Require(chosen.empty() || chosen.starts_with("http://10.0.0.1:") ||
                          std::find(match.xaddrs.begin(), match.xaddrs.end(), chosen) != match.xaddrs.end());
            IsOnvifResponder(match);
            OnvifScopeValue(match.scopes, "name");
        }
    }
    sim::ParseDiscoveryRequest(text);
    return 0;
}
