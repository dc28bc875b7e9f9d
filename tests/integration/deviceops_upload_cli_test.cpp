// nodequest-cli upgrade and config-upload against simulated devices on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "integration/cgi_fleet.h"
#include "integration/upload_fixtures.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

using testing_support::CgiFleet;
using testing_support::PatternBytes;
using testing_support::Sha256Hex;
using testing_support::TempFile;

constexpr const char* kRebootNotice =
    "Camera(s) will require 5~10 mins to reboot if upgrade process has been completed successfully. Do not "
    "unplug "
    "the power during the process, it may cause damage.";

struct CliRun {
    int exitCode;
    std::string output;
    std::string errors;
};

CliRun runCli(std::vector<std::string> arguments) {
    test::RemoveEnvironmentValue("NODEQUEST_PASSWORD");
    arguments.insert(arguments.begin(), NODEQUEST_CLI_PATH);
    const auto result = test::RunProgram(arguments);
    return CliRun{result.status, result.output, result.errors};
}

std::string target(const sim::CgiServer& device) {
    return "127.0.0.1:" + std::to_string(device.port());
}

TEST(CliUpload, UpgradePrintsStatusLinesSummaryAndRebootNotice) {
    CgiFleet fleet;
    auto& device = fleet.add();
    const std::string bytes = PatternBytes(50000);
    const TempFile file("cli_uImage", bytes);
    const auto run = runCli({"upgrade", "--file", file.path(), target(device)});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "127.0.0.1  Upload finished!\n1 of 1 device(s) finished.\n" +
                              std::string(kRebootNotice) + "\n");
    ASSERT_EQ(device.uploads().size(), 1u);
    EXPECT_EQ(device.uploads()[0].sha256, Sha256Hex(bytes));
    EXPECT_EQ(device.uploads()[0].fileName, "cli_uImage");
}

// The log option where a user types it, after the subcommand; with several devices at once each upgrade
// line says which device it belongs to.
TEST(CliUpload, LogAfterTheSubcommandNamesTheDeviceOfEachUpgradeLine) {
    CgiFleet fleet;
    auto& first = fleet.add();
    auto& second = fleet.add();
    const TempFile file("cli_uImage", PatternBytes(20000));
    const TempFile log("cli_upgrade.log", "");
    const auto run =
        runCli({"upgrade", "--log", log.path(), "--file", file.path(), target(first), target(second)});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream in(log.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const sim::CgiServer* device : {&first, &second}) {
        const std::string prefix = "Ip[" + target(*device) + "] ";
        for (const char* line : {"Software Upgrade Start", "step1 pThis->Reply = ",
                                 "step2 filename = cli_uImage", "step END pThis->Reply = "}) {
            EXPECT_NE(text.find(prefix + line), std::string::npos) << prefix << line << "\n" << text;
        }
    }
}

TEST(CliUpload, JsonInTargetOrderAndFailureWhenAnyDeviceFails) {
    CgiFleet fleet;
    auto& good = fleet.add();
    sim::CgiDeviceConfig locked;
    locked.password = "secret";
    auto& refusing = fleet.add(locked);
    const TempFile file("config_file_cli", "key=value\n");
    const auto run =
        runCli({"config-upload", "--format", "json", "--file", file.path(), target(refusing), target(good)});
    EXPECT_EQ(run.exitCode, 1);
    const auto json = nlohmann::json::parse(run.output);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["port"], std::to_string(refusing.port()));
    EXPECT_EQ(json[0]["result"], "Upload failed!");
    EXPECT_EQ(json[1]["port"], std::to_string(good.port()));
    EXPECT_EQ(json[1]["result"], "Upload finished!");
}

struct RefusalCase {
    const char* name;
    std::string command;
    std::string fileName;  // "" for no --file
    std::string message;
};

class CliUploadRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliUploadRefusals, NothingIsSent) {
    CgiFleet fleet;
    auto& device = fleet.add();
    const TempFile file(GetParam().fileName.empty() ? "unused" : GetParam().fileName, "x");
    std::vector<std::string> arguments = {GetParam().command, target(device)};
    if (!GetParam().fileName.empty()) {
        arguments.insert(arguments.end() - 1, {"--file", file.path()});
    }
    const auto run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, GetParam().message + "\n");
    EXPECT_TRUE(device.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(All, CliUploadRefusals,
                         ::testing::Values(RefusalCase{"NoFile", "upgrade", "", "No file selected."},
                                           RefusalCase{"NotAConfigFile", "config-upload", "settings.bin",
                                                       "File Error.\nThe name of a configuration file "
                                                       "must contain \"config_file\"."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliUpload, MissingFileIsAnErrorNotACrash) {
    CgiFleet fleet;
    auto& device = fleet.add();
    const auto run = runCli({"upgrade", "--file", "/nonexistent/uImage", target(device)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("/nonexistent/uImage"), std::string::npos);
    EXPECT_TRUE(device.requests().empty());
}

}  // namespace
}  // namespace nodequest
