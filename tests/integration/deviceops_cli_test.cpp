// nodequest-cli's device commands against simulated devices on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "integration/cgi_fleet.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

using sim::CgiDeviceConfig;
using testing_support::CgiFleet;

struct CliRun {
    int exitCode;
    std::string output;
};

CliRun runCli(const std::string& arguments) {
    test::RemoveEnvironmentValue("NODEQUEST_PASSWORD");
    const test::CommandResult result =
        test::RunProgram(test::SplitWords(std::string(NODEQUEST_CLI_PATH) + " " + arguments));
    return CliRun{result.status, result.output};
}

std::string target(const sim::CgiServer& device) {
    return "127.0.0.1:" + std::to_string(device.port());
}

TEST(CliDeviceCommands, FirmwareVersionPrintsOneLinePerDeviceAndFailsOnAnyFailure) {
    CgiFleet fleet;
    CgiDeviceConfig config;
    config.firmware = "V5.1";
    auto& good = fleet.add(config);
    CgiDeviceConfig other;
    other.password = "secret";
    auto& locked = fleet.add(other);
    const auto ok = runCli("fw-version " + target(good));
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.output, "127.0.0.1\t" + std::to_string(good.port()) + "\tV5.1\n");
    const auto mixed = runCli("fw-version --format json " + target(good) + " " + target(locked));
    EXPECT_EQ(mixed.exitCode, 1);
    const auto json = nlohmann::json::parse(mixed.output);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["result"], "V5.1");
    EXPECT_EQ(json[1]["port"], std::to_string(locked.port()));
    EXPECT_EQ(json[1]["result"], "Unauthorized");
    EXPECT_EQ(runCli("fw-version --password secret " + target(locked)).exitCode, 0);
}

TEST(CliDeviceCommands, RestartUsesTheLoginPagesForDvrProjects) {
    CgiFleet fleet;
    auto& camera = fleet.add();
    auto& recorder = fleet.add();
    const std::string devicesPath = ::testing::TempDir() + "/nodequest_devices.json";
    std::ofstream(devicesPath)
        << nlohmann::json::array(
               {{{"ip", "127.0.0.1"}, {"trigger_port", std::to_string(camera.port())}, {"proj", "IPCAM"}},
                {{"ip", "127.0.0.1"}, {"trigger_port", std::to_string(recorder.port())}, {"proj", "NVR"}}})
               .dump();
    const auto run = runCli("restart --devices " + devicesPath);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("\tReboot OK\n"), std::string::npos);
    EXPECT_NE(camera.requests().at(0).find("GET /cgi-bin/admin/restart.cgi "), std::string::npos);
    EXPECT_NE(recorder.requests().at(0).find("GET /auth/login "), std::string::npos);
    EXPECT_EQ(runCli("factory-default " + target(camera)).output,
              "127.0.0.1\t" + std::to_string(camera.port()) + "\tDefault OK\n");
}

TEST(CliDeviceCommands, GetConfigPrintsTheValuesInCommandOrder) {
    CgiFleet fleet;
    CgiDeviceConfig config;
    config.pages["/cgi-bin/a.cgi"] = "alpha\r\n";
    config.pages["/cgi-bin/b.cgi"] = "x=1\r\nname=beta\r\n";
    auto& device = fleet.add(config);
    const std::string filePath = ::testing::TempDir() + "/nodequest_commands.txt";
    std::ofstream(filePath)
        << "ButtonName:Read\n[A]\nCommand:/cgi-bin/a.cgi\nReplyFilter:None\nCompare:None\n"
           "[B]\nCommand:/cgi-bin/b.cgi\nReplyFilter:name=\nCompare:None\n";
    const auto run = runCli("get-config --format json --command-file " + filePath + " " + target(device));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(run.output)[0]["results"], nlohmann::json({"alpha", "beta"}));
    std::ofstream(filePath) << "[A]\nCommand:/cgi-bin/a.cgi\n";
    EXPECT_EQ(runCli("get-config --command-file " + filePath + " " + target(device)).exitCode, 2);
}

TEST(CliDeviceCommands, ApiNumbersTheCommandPerDevice) {
    CgiFleet fleet;
    std::string targets;
    std::vector<sim::CgiServer*> devices;
    for (int number : {2, 1, 0}) {
        CgiDeviceConfig config;
        config.pages["/cgi-bin/set.cgi?ch=" + std::to_string(number)] = "done\r\n";
        devices.push_back(&fleet.add(config));
        targets += " " + target(*devices.back());
    }
    const auto run = runCli("api --command 'cgi-bin/set.cgi?ch=%d' --start 2 --mode Decrement" + targets);
    EXPECT_EQ(run.exitCode, 0);
    for (int index = 0; index < 3; ++index) {
        EXPECT_NE(devices[index]->requests().back().find(
                      "GET /cgi-bin/set.cgi?ch=" + std::to_string(2 - index) + " "),
                  std::string::npos);
    }
    EXPECT_EQ(runCli("api --command 'x=%d' --start 1 --mode Decrement" + targets).exitCode, 2);
}

struct UsageCase {
    const char* name;
    const char* arguments;
};

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, ExitsWithTwo) {
    EXPECT_EQ(runCli(GetParam().arguments).exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CliUsageTest,
    ::testing::Values(UsageCase{"NoTarget", "fw-version"}, UsageCase{"BadAddress", "fw-version 300.1.1.1"},
                      UsageCase{"BadPort", "restart 127.0.0.1:99999"},
                      UsageCase{"HostName", "restart localhost"},
                      UsageCase{"BadFormat", "fw-version --format xml 127.0.0.1"},
                      UsageCase{"MissingDevicesFile", "fw-version --devices /nonexistent.json"},
                      UsageCase{"TwoMarks", "api --command 'a=%d&b=%d' --start 1 127.0.0.1"},
                      UsageCase{"StartNotNumber", "api --command 'a=%d' --start x 127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest
