// The nodequest-devsim program as an installer runs it: the demo fleet, found and asked over loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/run_command.h"

extern char** environ;

namespace nodequest {
namespace {

class DevsimProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string fleet = std::string(NODEQUEST_SOURCE_DIR) + "/resources/demo/fleet.json";
        std::vector<std::string> arguments = {NODEQUEST_DEVSIM_PATH, "--fleet", fleet,   "--bind",
                                              "127.0.200.1",         "--http",  "--log", "/dev/null"};
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // binding its sockets
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "devsim ends cleanly on SIGTERM";
        }
    }

    static test::CommandResult cli(const std::string& arguments) {
        std::string errors;
        return test::RunCommandSplit(std::string(NODEQUEST_CLI_PATH) + " " + arguments, errors);
    }

    pid_t m_pid = -1;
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
