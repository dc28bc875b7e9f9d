#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "netns/netns_fixture.h"

namespace nodequest::test {
namespace {

TEST(AdaptersInNamespace, TwoAdaptersWithThreeAddressesGiveFourSelectorItems) {
    NODEQUEST_REQUIRE_NAMESPACES();
    ScopedNamespace ns("adapters");
    ASSERT_TRUE(ns.ok());
    // veth pairs stand in for dummy links, which not every kernel offers; the peers stay without address.
    ns.setup("ip link add nqdummy0 type veth peer name nqpeer0");
    ns.setup("ip link add nqdummy1 type veth peer name nqpeer1");
    ns.setup("ip addr add 10.20.0.5/24 dev nqdummy0");
    ns.setup("ip addr add 192.168.77.2/24 dev nqdummy1");
    ns.setup("ip addr add 192.168.78.2/24 dev nqdummy1");
    ns.setup("ip link set nqdummy0 up");
    ns.setup("ip link set nqdummy1 up");
    ns.setup("ip route add default via 10.20.0.1 dev nqdummy0");

    const CommandResult listed = ns.run(std::string(NODEQUEST_CLI_PATH) + " adapters --format json");
    ASSERT_EQ(listed.status, 0) << listed.output;
    const auto json = nlohmann::json::parse(listed.output);
    EXPECT_EQ(json["count"], 3);
    EXPECT_EQ(json["table"], nlohmann::json({"10.20.0.5", "192.168.77.2", "192.168.78.2", "All NetCard"}));
    EXPECT_EQ(json["selector"], nlohmann::json({"10.20.0.5", "192.168.77.2", "192.168.78.2", "All NetCard"}));
    EXPECT_EQ(json["selected"], 0) << "start-up selects the first address";
    ASSERT_EQ(json["adapters"].size(), 2u);
    EXPECT_EQ(json["adapters"][0]["type"], 6);
    EXPECT_EQ(json["adapters"][0]["gateway"], "10.20.0.1");
    EXPECT_EQ(json["adapters"][1]["addresses"][1]["mask"], "255.255.255.0");
}

}  // namespace
}  // namespace nodequest::test
