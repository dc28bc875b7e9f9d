#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nodequest::testing {

// The namespaces scripts/netns-topology builds: a tool host with adapters on two subnets and a device
// namespace per subnet.
struct TopologyNames {
    std::string tool = "nqsearch-tool";
    std::string subnet1Devices = "nqsearch-dev1";
    std::string subnet2Devices = "nqsearch-dev2";
};

// Why the topology cannot be built here (not root, no `ip netns`), or "" when it can.
std::string TopologyUnavailableReason();

// Builds the topology with the given devices per subnet and removes it again when it goes, also when a
// test failed.
class Topology {
  public:
    explicit Topology(int devicesPerSubnet);
    ~Topology();
    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;
    bool ready() const { return m_ready; }
    const TopologyNames& names() const { return m_names; }

  private:
    TopologyNames m_names;
    bool m_ready = false;
};

// Runs the call on a thread that has entered the named network namespace; sockets it opens, and
// threads it starts, stay in that namespace.
void RunInNamespace(const std::string& name, const std::function<void()>& call);

// A test suite over one topology with the given devices per subnet: built before its first test, removed
// after its last; each test skips where namespaces are unavailable and starts its fleets in SetUp.
template <int DevicesPerSubnet>
class TopologyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (TopologyUnavailableReason().empty()) {
            s_topology = new Topology(DevicesPerSubnet);
        }
    }
    static void TearDownTestSuite() {
        delete s_topology;
        s_topology = nullptr;
    }
    void SetUp() override {
        const std::string reason = TopologyUnavailableReason();
        if (!reason.empty()) {
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(s_topology != nullptr && s_topology->ready());
        startFleets(s_topology->names());
    }
    virtual void startFleets(const TopologyNames& names) = 0;
    static const TopologyNames& names() { return s_topology->names(); }

  private:
    static inline Topology* s_topology = nullptr;
};

}  // namespace nodequest::testing
