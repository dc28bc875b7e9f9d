// nodequest-cli setup and batch-setup against the simulated fleet, over loopback only.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "integration/loopback_helpers.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "support/run_command.h"

namespace nodequest {
namespace {

using test::CommandResult;
using test::RunProgram;
using test::SplitWords;

class SetupCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto& device : fleet.devices) {
            setField(device.record.idpw, "1");
            device.password = "secret";
        }
        responder =
            std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{simAddress}, simLog);
        ASSERT_TRUE(responder->start());
    }

    CommandResult run(const std::string& command, const std::string& arguments, std::string& errors) const {
        const CommandResult result =
            RunProgram(SplitWords(std::string(NODEQUEST_CLI_PATH) + " " + command + " --adapter " +
                                  toolAddress + " --relay " + simAddress + " --delay short " + arguments));
        errors = result.errors;
        return result;
    }

    std::string mac(int index) const { return std::string(fieldText(fleet.devices[index].record.mac)); }

    std::string simAddress = testing::NextLoopbackAddress();
    std::string toolAddress = testing::NextLoopbackAddress();
    sim::Fleet fleet = sim::GenerateFleet(3, "10.50.0.10");
    Log simLog;
    std::unique_ptr<sim::DiscoveryResponder> responder;
};

TEST_F(SetupCommand, SetupPrintsTheOutcomeAndExitsByIt) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string stdoutText;
        std::string stderrText;
    };
    const std::string sent = "Control package sent.\nPlease try to re-search the device after one minute.\n";
    const Case cases[] = {
        {"--mac " + mac(0) + " --dhcp --password secret", 0, sent, ""},
        {"--mac " + mac(1) + " --dhcp --password wrong", 1, "",
         "Username or password Error.\nPlease check username & password.\n"},
        {"--mac " + mac(1) +
             " --static --ip 10.50.0.77 --netmask 255.255.255.0 --gateway 10.60.0.1 --dns 8.8.8.8",
         1, "", "Unresonable Gateway - [10.60.0.1]\n"},
        {"--mac " + mac(1) +
             " --static --ip 10.50.0.77 --netmask 255.0.255.0 --gateway 10.50.0.1 --dns 8.8.8.8",
         1, "", "Invalid Netmask.\n"},
        {"--mac 00:00:00:00:00:99 --dhcp", 1, "", "no device with MAC 00:00:00:00:00:99 was found\n"},
        {"--mac " + mac(2) +
             " --static --ip 10.50.0.77 --netmask 255.255.255.0 --gateway 10.50.0.1 --dns 8.8.8.8 "
             "--password secret",
         0, sent, ""},
    };
    for (const Case& c : cases) {
        std::string errors;
        const CommandResult result = run("setup", c.arguments, errors);
        EXPECT_EQ(result.status, c.exitCode) << c.arguments << "\n" << errors;
        EXPECT_EQ(result.output, c.stdoutText) << c.arguments;
        EXPECT_EQ(errors, c.stderrText) << c.arguments;
    }
    EXPECT_EQ(fieldText(responder->fleet().devices[2].record.ip), "10.50.0.77");
}

TEST_F(SetupCommand, UsageErrors) {
    for (const std::string arguments :
         {"--mac x", "--mac x --dhcp --static", "--mac x --static --ip 1.2.3.4", "--dhcp"}) {
        std::string errors;
        EXPECT_EQ(run("setup", arguments, errors).status, 2) << arguments;
    }
    std::string errors;
    EXPECT_EQ(
        run("batch-setup", "--mac x --static --netmask 255.0.0.0 --gateway 1.1.1.1 --dns 1.1.1.1", errors)
            .status,
        2);
    EXPECT_NE(errors.find("--start-ip"), std::string::npos) << errors;
}

TEST_F(SetupCommand, BatchSetupPrintsEachRowAndGoesOn) {
    std::string errors;
    const CommandResult result =
        run("batch-setup",
            "--mac " + mac(0) + " " + mac(1) + " " + mac(2) +
                " --static --start-ip 10.50.0.11 --netmask 255.255.255.0 --gateway 10.50.0.1 --dns 1.1.1.1 "
                "--password secret",
            errors);
    EXPECT_EQ(result.status, 0) << errors;
    // 10.50.0.11 and .12 are taken by listed devices, so the plan starts at .13.
    EXPECT_EQ(result.output, mac(0) + "  10.50.0.10  10.50.0.13  Successfully allocated.\n" + mac(1) +
                                 "  10.50.0.11  10.50.0.14  Successfully allocated.\n" + mac(2) +
                                 "  10.50.0.12  10.50.0.15  Successfully allocated.\n");

    const CommandResult refused =
        run("batch-setup", "--mac " + mac(0) + " " + mac(1) + " --dhcp --password wrong", errors);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("dhcp  Username or password Error."), std::string::npos) << refused.output;
}

// The password sent with a setup reaches neither the diagnostic log nor the terminal.
TEST_F(SetupCommand, PasswordStaysOutOfTheLogAndTheTerminal) {
    const std::string logFile = ::testing::TempDir() + "setup_secret.log";
    const std::string password = "Pw-7Qz9x";
    for (auto& device : fleet.devices) {
        device.password = password;
    }
    responder->stop();
    responder = std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{simAddress}, simLog);
    ASSERT_TRUE(responder->start());
    const std::string commands[] = {
        "setup --mac " + mac(0) + " --dhcp --password " + password,
        "setup --mac " + mac(1) + " --dhcp --password wrong-" + password,
        "batch-setup --mac " + mac(1) + " " + mac(2) + " --dhcp --password " + password,
    };
    for (const std::string& command : commands) {
        std::remove(logFile.c_str());
        std::string errors;
        const CommandResult result = run("--log " + logFile + " " + command, "", errors);
        std::ifstream in(logFile);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("pInfo->idpw[Admin:***]"), std::string::npos) << command << "\n" << log;
        for (const std::string* text :
             std::initializer_list<const std::string*>{&log, &result.output, &errors}) {
            EXPECT_EQ(text->find(password), std::string::npos) << command << "\n" << *text;
        }
    }
}

}  // namespace
}  // namespace nodequest
