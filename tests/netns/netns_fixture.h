#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_command.h"

namespace nodequest::test {

// A network namespace that lives as long as the object; everything created inside it goes with it.
// The name carries the process id so parallel runs never meet.
class ScopedNamespace {
  public:
    explicit ScopedNamespace(const std::string& stem);
    ~ScopedNamespace();
    ScopedNamespace(const ScopedNamespace&) = delete;
    ScopedNamespace& operator=(const ScopedNamespace&) = delete;

    const std::string& name() const { return m_name; }
    bool ok() const { return m_ok; }
    // Runs a command inside the namespace; a failed setup command fails the test.
    CommandResult run(const std::string& command) const;
    void setup(const std::string& command) const;

  private:
    std::string m_name;
    bool m_ok = false;
};

// Why namespace tests cannot run here ("" when they can): they need root and iproute2.
std::string NamespaceSupportProblem();

#define NODEQUEST_REQUIRE_NAMESPACES()                                            \
    do {                                                                          \
        const std::string problem = ::nodequest::test::NamespaceSupportProblem(); \
        if (!problem.empty()) {                                                   \
            GTEST_SKIP() << problem;                                              \
        }                                                                         \
    } while (false)

}  // namespace nodequest::test
