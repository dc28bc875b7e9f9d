#include "netns/netns_fixture.h"

#include <unistd.h>

namespace nodequest::test {

std::string NamespaceSupportProblem() {
    if (geteuid() != 0) {
        return "network namespace tests need root";
    }
    if (RunCommand("ip netns list").status != 0) {
        return "iproute2 cannot manage network namespaces here";
    }
    return "";
}

ScopedNamespace::ScopedNamespace(const std::string& stem)
    : m_name("nq-" + stem + "-" + std::to_string(getpid())) {
    RunCommand("ip netns del " + m_name);  // a leftover of a crashed run
    const CommandResult created = RunCommand("ip netns add " + m_name);
    m_ok = created.status == 0;
    EXPECT_TRUE(m_ok) << created.output;
}

ScopedNamespace::~ScopedNamespace() {
    if (m_ok) {
        RunCommand("ip netns del " + m_name);
    }
}

CommandResult ScopedNamespace::run(const std::string& command) const {
    return RunCommand("ip netns exec " + m_name + " " + command);
}

void ScopedNamespace::setup(const std::string& command) const {
    const CommandResult result = run(command);
    ASSERT_EQ(result.status, 0) << command << "\n" << result.output;
}

}  // namespace nodequest::test
