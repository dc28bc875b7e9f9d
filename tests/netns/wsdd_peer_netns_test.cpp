// The WS-Discovery client against an independent responder, Debian's wsdd, in a namespace of its own: wsdd
// answers only a Probe for wsdp:Device, answers it twice and leaves its XAddrs out, so the client must
// collapse the repeat and Resolve the endpoint. Skips without root or without wsdd.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "netns/netns_fixture.h"
#include "support/run_command.h"

namespace nodequest::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWsddUuid = "0b5c7e6a-5d3f-4c1e-9d7a-3e2f1a0b9c8d";

class WsddPeer : public ::testing::Test {
  protected:
    void SetUp() override {
        NODEQUEST_REQUIRE_NAMESPACES();
        if (RunCommand("command -v wsdd").status != 0) {
            GTEST_SKIP() << "wsdd is not installed (scripts/setup installs it)";
        }
        // Two hosts, as a host does not take in a datagram from one of its own addresses: the workstation's
        // adapter nq0 and wsdd's link nq1, with the multicast route wsdd needs.
        m_namespace = std::make_unique<ScopedNamespace>("wsdd-tool");
        m_peer = std::make_unique<ScopedNamespace>("wsdd-peer");
        ASSERT_TRUE(m_namespace->ok() && m_peer->ok());
        const CommandResult link = RunCommand("ip link add nq0 netns " + m_namespace->name() +
                                              " type veth peer name nq1 netns " + m_peer->name());
        ASSERT_EQ(link.status, 0) << link.output;
        for (const char* command :
             {"ip link set lo up", "ip addr add 10.78.0.1/24 dev nq0", "ip link set nq0 up"}) {
            m_namespace->setup(command);
        }
        for (const char* command : {"ip link set lo up", "ip addr add 10.78.0.2/24 dev nq1",
                                    "ip link set nq1 up", "ip route add 224.0.0.0/4 dev nq1"}) {
            m_peer->setup(command);
        }
        m_wsdd = std::make_unique<BackgroundProgram>(
            std::vector<std::string>{"ip", "netns", "exec", m_peer->name(), "wsdd", "--interface", "nq1",
                                     "--ipv4only", "--uuid", kWsddUuid, "--hostname", "NQPEER"});
        ASSERT_TRUE(m_wsdd->started());
        std::this_thread::sleep_for(2500ms);  // wsdd opens its sockets once it runs
    }

    void TearDown() override {
        if (m_wsdd) {
            m_wsdd->stop();
        }
    }

    nlohmann::json onvif(const std::string& arguments) const {
        const CommandResult result = m_namespace->run(
            std::string(NODEQUEST_CLI_PATH) + " onvif --adapter 10.78.0.1 --format json " + arguments);
        EXPECT_EQ(result.status, 0) << result.output;
        return nlohmann::json::parse(result.output.substr(result.output.find('[')), nullptr, false);
    }

    std::unique_ptr<ScopedNamespace> m_namespace;
    std::unique_ptr<ScopedNamespace> m_peer;
    std::unique_ptr<BackgroundProgram> m_wsdd;
};

TEST_F(WsddPeer, AllListsItOnceWithTheXAddrsItsResolveGave) {
    const nlohmann::json rows = onvif("--all");
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 1u) << rows.dump(2);
    const nlohmann::json& row = rows[0];
    EXPECT_EQ(row.at("endpoint"), std::string("urn:uuid:") + kWsddUuid);
    EXPECT_EQ(row.at("address"), "10.78.0.2");
    EXPECT_FALSE(row.at("onvif").get<bool>());
    ASSERT_FALSE(row.at("xaddrs").empty()) << "learnt by Resolve";
    EXPECT_EQ(row.at("xaddr"), std::string("http://10.78.0.2:5357/") + kWsddUuid);
    EXPECT_NE(row.at("types").dump().find("{http://schemas.xmlsoap.org/ws/2006/02/devprof}Device"),
              std::string::npos);
}

TEST_F(WsddPeer, TheOnvifListLeavesItOut) {
    const nlohmann::json rows = onvif("");
    ASSERT_TRUE(rows.is_array());
    EXPECT_TRUE(rows.empty()) << rows.dump(2);
}

}  // namespace
}  // namespace nodequest::test
