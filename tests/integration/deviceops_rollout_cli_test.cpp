// nodequest-cli rollout against ten simulated devices on loopback that restart after an upgrade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "integration/cgi_fleet.h"
#include "integration/upload_fixtures.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;
using testing_support::CgiFleet;
using testing_support::TempFile;

sim::CgiDeviceConfig device(const std::string& firmware, std::chrono::milliseconds restart) {
    sim::CgiDeviceConfig config;
    config.firmware = firmware;
    config.reboot.enabled = true;
    config.reboot.time = restart;
    return config;
}

test::CommandResult rollout(const std::vector<std::string>& arguments) {
    test::RemoveEnvironmentValue("NODEQUEST_PASSWORD");
    std::vector<std::string> command = {NODEQUEST_CLI_PATH, "rollout"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::RunProgram(command);
}

class CliRollout : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int index = 0; index < 3; ++index) {
            add(device("V2.0.0", 100ms));
        }
        sim::CgiDeviceConfig refusing = device("V1.0.0", 100ms);
        refusing.uploadFault = sim::UploadFault::InvalidFile;
        add(refusing);
        add(device("V1.0.0", 1h));
        for (int index = 0; index < 5; ++index) {
            add(device(index % 2 == 0 ? "V1.0.0" : "V1.9.9", 300ms));
        }
    }
    void add(sim::CgiDeviceConfig config) {
        targets.push_back("127.0.0.1:" + std::to_string(fleet.add(std::move(config)).port()));
    }
    std::vector<std::string> arguments(const std::string& format) const {
        std::vector<std::string> all = {"--file", file.path(),        "--want", "V2.0.0",         "--format",
                                        format,   "--reboot-timeout", "2",      "--poll-seconds", "0.1"};
        all.insert(all.end(), targets.begin(), targets.end());
        return all;
    }

    CgiFleet fleet;
    std::vector<std::string> targets;
    TempFile file{"camera_fw.bin", "firmware image for V2.0.0\n" + std::string(60000, '\x11')};
};

TEST_F(CliRollout, TenDevicesEndUpgradedCurrentRefusedOrNotBack) {
    const auto result = rollout(arguments("json"));
    EXPECT_EQ(result.status, 1) << result.errors;
    const auto json = nlohmann::json::parse(result.output);
    ASSERT_EQ(json.size(), 10u);
    for (int index = 0; index < 10; ++index) {
        const auto& row = json[index];
        EXPECT_EQ(row["ip"], "127.0.0.1");
        EXPECT_EQ("127.0.0.1:" + row["port"].get<std::string>(), targets[index]);
        const std::string outcome = row["outcome"];
        if (index < 3) {
            EXPECT_EQ(outcome, "already current") << index;
            EXPECT_EQ(row["before"], "V2.0.0");
            EXPECT_EQ(row["after"], "V2.0.0");
        } else if (index == 3) {
            EXPECT_EQ(outcome, "upload failed");
            EXPECT_NE(row["detail"], "");
            EXPECT_EQ(row["after"], "");
        } else if (index == 4) {
            EXPECT_EQ(outcome, "not back");
            EXPECT_EQ(row["before"], "V1.0.0");
            EXPECT_EQ(row["after"], "");
        } else {
            EXPECT_EQ(outcome, "upgraded") << index;
            EXPECT_EQ(row["before"], index % 2 == 1 ? "V1.0.0" : "V1.9.9") << index;
            EXPECT_EQ(row["after"], "V2.0.0") << index;
            EXPECT_EQ(row["detail"], "");
        }
        EXPECT_EQ(row.size(), 6u) << "ip, port, before, after, outcome, detail";
    }
}

TEST_F(CliRollout, ExitsZeroOnlyWhenEveryDeviceEndsOnTheVersion) {
    std::vector<std::string> good(targets.begin(), targets.begin() + 3);
    good.insert(good.end(), targets.begin() + 5, targets.end());
    std::vector<std::string> all = {"--file", file.path(),        "--want", "V2.0.0",         "--format",
                                    "csv",    "--reboot-timeout", "5",      "--poll-seconds", "0.1"};
    all.insert(all.end(), good.begin(), good.end());
    const auto result = rollout(all);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), "IP,Port,Before,After,Outcome,Detail");
    EXPECT_NE(result.output.find(targets[5].substr(0, 9) + "," + targets[5].substr(10) +
                                 ",V1.0.0,V2.0.0,upgraded,\n"),
              std::string::npos)
        << result.output;

    const auto missing = rollout({"--file", file.path(), "--want", "V2.0.0"});
    EXPECT_EQ(missing.status, 2) << "no devices is a usage error";
}

}  // namespace
}  // namespace nodequest
