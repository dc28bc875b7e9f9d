// nodequest-cli onvif and search --onvif against simulated ONVIF cameras on loopback addresses, probed
// through a range (multicast on loopback is not needed).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "integration/loopback_helpers.h"
#include "sim/onvif_device_services.h"
#include "sim/onvif_discovery_responder.h"
#include "sim/onvif_fleet.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

// Five simulated cameras, each on its own new loopback address with HTTP port 8080, answer
// discovery probes on port 3702, while the tool searches from another loopback address.
class OnvifCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        for (sim::OnvifSimCamera& camera : cameras) {
            camera.address = testing::NextLoopbackAddress();
            camera.httpPort = 8080;
        }
        cameras[3].xaddrs.clear();  // its 127.0.0.1 would be right here, on loopback, and sort first
        responder = std::make_unique<sim::OnvifDiscoveryResponder>(
            cameras, sim::OnvifResponderOptions{3702, false}, simLog);
        ASSERT_TRUE(responder->start()) << responder->error();
    }

    // The tool's address is handed out before the cameras', so the range covers only cameras: with
    // a process's first addresses the tool gets 127.0.S.10 and the range is 127.0.S.11-127.0.S.15.
    std::string range() const { return cameras.front().address + "-" + cameras.back().address; }

    nlohmann::json runJson(const std::string& arguments) const {
        // Runs the command-line binary with the arguments split into words; a nonzero status fails
        // the test with its error output.
        const test::CommandResult result =
            test::RunProgram(test::SplitWords(std::string(NODEQUEST_CLI_PATH) + " " + arguments));
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.errors;
        // Parsing without exceptions yields a discarded value on bad output, which the callers'
        // is_array checks then catch.
        return nlohmann::json::parse(result.output, nullptr, false);
    }

    std::string toolAddress = testing::NextLoopbackAddress();
    std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(5, "127.0.0.1", 900);
    Log simLog;
    std::unique_ptr<sim::OnvifDiscoveryResponder> responder;
};

TEST_F(OnvifCommand, SearchAddsOneOnvifRowPerCameraWithItsDiscoveryKeys) {
    // Each camera's socket is bound to its own loopback address on the one port.
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }

    const nlohmann::json rows =
        runJson("search --adapter " + toolAddress + " --delay short --onvif --onvif-range " + range() +
                " --sort IP --format json");
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), cameras.size()) << rows.dump(2);
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        const nlohmann::json& row = rows[index];
        EXPECT_EQ(row.at("source"), "onvif");
        EXPECT_EQ(row.at("proj"), "ONVIF");
        EXPECT_EQ(row.at("ip"), cameras[index].address);
        EXPECT_EQ(row.at("model"), cameras[index].model);
        EXPECT_EQ(row.at("endpoint"), cameras[index].endpoint);
        EXPECT_EQ(row.at("scopes").size(), cameras[index].scopes.size());
        EXPECT_EQ(row.at("types").size(), cameras[index].types.size());
        EXPECT_FALSE(row.at("xaddrs").empty()) << index;
    }
    EXPECT_EQ(rows[0].at("name"), cameras[0].manufacturer + " Cam 1") << "percent-decoded";
    // The trigger port is the cameras' HTTP port, 8080.
    EXPECT_EQ(rows[0].at("trigger_port"), "8080");
}

TEST_F(OnvifCommand, SearchWithoutOnvifOrWithAnotherProjectAddsNoRow) {
    // Without --onvif, or with --onvif for another project, the search must list nothing, since
    // only ONVIF cameras answer here.
    for (const std::string extra : {"", " --onvif --project OTHER"}) {
        const nlohmann::json rows =
            runJson("search --adapter " + toolAddress + " --delay short --onvif-range " + range() + extra +
                    " --format json");
        ASSERT_TRUE(rows.is_array()) << extra;
        EXPECT_TRUE(rows.empty()) << extra << rows.dump(2);
    }
}

TEST_F(OnvifCommand, OnvifListsTheCamerasAndRefusesABadRange) {
    // Each camera's socket is bound to its own loopback address on the one port.
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }

    const nlohmann::json rows = runJson("onvif --adapter " + toolAddress + " --delay short --onvif-range " +
                                        range() + " --format json");
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), cameras.size());
    for (const nlohmann::json& row : rows) {
        EXPECT_TRUE(row.at("onvif").get<bool>());
        EXPECT_FALSE(row.at("xaddr").get<std::string>().empty());
    }
    // A reversed range, one spanning 16 × 256 + 1 = 4097 addresses, and text that isn't a range
    // must each end with status 1 and name the option.
    for (const char* bad : {"10.0.0.9-10.0.0.1", "10.0.0.0-10.0.16.0", "nonsense"}) {
        const test::CommandResult result = test::RunProgram(test::SplitWords(
            std::string(NODEQUEST_CLI_PATH) + " onvif --adapter " + toolAddress + " --onvif-range " + bad));
        EXPECT_EQ(result.status, 1) << bad;
        EXPECT_NE(result.errors.find("--onvif-range"), std::string::npos) << result.errors;
    }
}

TEST_F(OnvifCommand, InfoReadsEachCamerasInformationSignedWithItsOwnClock) {
    // Each camera's socket is bound to its own loopback address on the one port.
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }

    // Camera 0 is two hours off and locks on its first failed sign-in; camera 2 no longer accepts
    // the admin password used below.
    cameras[0].clockOffsetSeconds = 7200;
    cameras[0].lockAfterFailures = 1;
    cameras[2].password = "changed";
    sim::OnvifDeviceServices services;
    std::string error;
    // Starts the device services that the --info reads reach.
    ASSERT_TRUE(services.start(cameras, error)) << error;
    const nlohmann::json rows = runJson("onvif --adapter " + toolAddress + " --delay short --onvif-range " +
                                        range() + " --info --user admin --password admin --format json");
    ASSERT_TRUE(rows.is_array());
    int checked = 0;
    for (const nlohmann::json& row : rows) {
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            // A camera that advertises another host's address is read there; only the others are checked.
            if (row.at("endpoint") != cameras[index].endpoint ||
                row.at("xaddr").get<std::string>().find(cameras[index].address + ":") == std::string::npos) {
                continue;
            }
            ++checked;
            // Camera 2 must report a refusal instead of its information.
            if (index == 2) {
                EXPECT_EQ(row.at("info_error").get<std::string>().rfind("refused", 0), 0u) << row.dump();
                continue;
            }
            EXPECT_EQ(row.at("manufacturer"), cameras[index].manufacturer) << row.dump();
            EXPECT_EQ(row.at("firmware"), cameras[index].firmware);
            EXPECT_EQ(row.at("serial"), cameras[index].serial);
            // The offset read from each camera must be within 2 s of its configured one.
            EXPECT_LE(std::abs(row.at("clock_offset_s").get<long long>() - cameras[index].clockOffsetSeconds),
                      2);
        }
    }
    // At least three rows must match a camera serving at its own address.
    EXPECT_GE(checked, 3) << rows.dump(2);
    // Camera 0 taking the first sign-in shows it was signed with that camera's own clock, two
    // hours ahead of this computer's.
    EXPECT_EQ(services.services()[0]->failedSignIns(), 0)
        << "the camera two hours off took the first sign-in";
}

}  // namespace
}  // namespace nodequest
