// The nodequest-devsim program as an installer runs it: the demo fleet, found and asked over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

class DevsimProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string fleet = std::string(NODEQUEST_SOURCE_DIR) + "/resources/demo/fleet.json";
        const std::string log = ::testing::TempDir() + "nodequest-devsim.log";
        m_devsim = std::make_unique<test::BackgroundProgram>(std::vector<std::string>{
            NODEQUEST_DEVSIM_PATH, "--fleet", fleet, "--bind", "127.0.200.1", "--http", "--log", log});
        ASSERT_TRUE(m_devsim->started());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // binding its sockets
    }
    void TearDown() override {
        if (m_devsim && m_devsim->started()) {
            const int exitCode = m_devsim->stop();
            if (test::MissingAbility(test::Ability::kConsoleStop).empty()) {
                EXPECT_EQ(exitCode, 0) << "devsim ends cleanly when asked to stop";
            }
        }
    }

    static test::CommandResult cli(const std::string& arguments) {
        return test::RunProgram(test::SplitWords(std::string(NODEQUEST_CLI_PATH) + " " + arguments));
    }

    std::unique_ptr<test::BackgroundProgram> m_devsim;
};

TEST_F(DevsimProgram, TheDemoFleetIsFoundOverEveryRelayAndAnswersOverHttp) {
    for (const std::string protocol : {"TCP", "HttpCmd"}) {
        const std::string relay = protocol == "HttpCmd" ? "127.0.200.1:8080" : "127.0.200.1";
        const test::CommandResult found =
            cli("search --relay " + relay + " --protocol " + protocol + " --sort IP");
        EXPECT_EQ(found.status, 0) << protocol;
        EXPECT_NE(found.output.find("5 device(s) found!"), std::string::npos) << protocol << "\n"
                                                                              << found.output;
        EXPECT_LT(found.output.find("Lobby entrance"), found.output.find("Parking DVR")) << found.output;
    }
    const test::CommandResult versions = cli("fw-version 127.0.200.11:8081 127.0.200.14:8081");
    EXPECT_EQ(versions.status, 0) << versions.output;
    // The version runs to the line feed; the carriage return the device sends before it is not printed.
    EXPECT_EQ(versions.output, "127.0.200.11\t8081\tV2.1.7\n127.0.200.14\t8081\tV3.0.2\n");
}

}  // namespace
}  // namespace nodequest
