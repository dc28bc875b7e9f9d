/*
 * Tests ChooseSearchMethod, which picks the search method from the relay choice, the protocol
 * text, the adapter table and the adapter selector index, and BoxesForMethod, which says which
 * boxes the relay choice enables.
 */
#include "discovery/search_method.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(SearchMethod, RelayProtocolThenAdapterSelectorChooseTheMethod) {
    AdapterTable adapters;
    adapters.add("192.168.1.10");
    adapters.add("10.0.0.5");
    // An index equal to the adapter count selects the entry after the listed adapters, which these
    // cases expect to mean a search over several adapters.
    const int allIndex = adapters.count();
    struct Case {
        bool relay;
        const char* protocol;
        int index;
        SearchMethod expected;
    };
    // A relay is used only for "HttpCmd" and "TCP"; lowercase "tcp" and "UDP" fall back to the
    // adapter choice. Without a relay the protocol is ignored, and an index of -1 gives the
    // single-adapter method.
    const Case cases[] = {
        {true, "HttpCmd", 0, SearchMethod::kHttpRelay},
        {true, "TCP", allIndex, SearchMethod::kTcpRelay},
        {true, "UDP", 0, SearchMethod::kSingleAdapter},
        {true, "tcp", 1, SearchMethod::kSingleAdapter},
        {true, "UDP", allIndex, SearchMethod::kMultiAdapter},
        {false, "HttpCmd", 0, SearchMethod::kSingleAdapter},
        {false, "TCP", allIndex, SearchMethod::kMultiAdapter},
        {false, "TCP", -1, SearchMethod::kSingleAdapter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseSearchMethod(c.relay, c.protocol, adapters, c.index), c.expected)
            << c.relay << " " << c.protocol << " " << c.index;
    }
}

TEST(SearchMethod, SwitchingMethodEnablesItsBoxes) {
    // Broadcast enables only the adapter selector, and relay enables exactly the other two boxes.
    const MethodBoxes broadcast = BoxesForMethod(false);
    EXPECT_FALSE(broadcast.relayBoxEnabled);
    EXPECT_FALSE(broadcast.protocolBoxEnabled);
    EXPECT_TRUE(broadcast.adapterSelectorEnabled);
    const MethodBoxes relay = BoxesForMethod(true);
    EXPECT_TRUE(relay.relayBoxEnabled);
    EXPECT_TRUE(relay.protocolBoxEnabled);
    EXPECT_FALSE(relay.adapterSelectorEnabled);
}

}  // namespace
}  // namespace nodequest
