// nodequest-cli onvif time against simulated ONVIF cameras on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "discovery/ws_username_token.h"
#include "integration/upload_fixtures.h"
#include "sim/onvif_device_service.h"
#include "support/run_command.h"

namespace nodequest {
namespace {

class OnvifTimeCommand : public ::testing::Test {
  protected:
    // Clock offsets are 0, 7200 and 14400 seconds, and the third camera ignores attempts to set
    // its time.
    void SetUp() override {
        for (int index = 0; index < 3; ++index) {
            sim::OnvifSimCamera camera;
            camera.address = "127.0.0.1";
            camera.password = "secret";
            camera.clockOffsetSeconds = 7200 * index;
            camera.timeZone = "JST-9";
            camera.ignoresTimeSet = index == 2;
            services.push_back(std::make_unique<sim::OnvifDeviceService>(camera));
            ASSERT_TRUE(services.back()->start());
        }
    }

    std::string target(std::size_t index) const {
        return "127.0.0.1:" + std::to_string(services[index]->port());
    }

    test::CommandResult run(const std::string& arguments) const {
        return test::RunProgram(
            test::SplitWords(std::string(NODEQUEST_CLI_PATH) + " onvif time " + arguments));
    }

    std::vector<std::unique_ptr<sim::OnvifDeviceService>> services;
};

TEST_F(OnvifTimeCommand, ReadingGivesEachCamerasClockAndSucceedsWhenAllAnswer) {
    const test::CommandResult result = run(target(0) + " " + target(1) + " --format json");
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    const nlohmann::json rows = nlohmann::json::parse(result.output);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const nlohmann::json& row = rows[index];
        EXPECT_EQ(row.at("ip"), "127.0.0.1");
        EXPECT_EQ(row.at("outcome"), "read");
        // Each reported offset is within 2 seconds of its camera's configured offset.
        EXPECT_LE(
            std::llabs(row.at("before_offset_s").get<long long>() - 7200 * static_cast<long long>(index)), 2);
        // A read run reports no offset after, since nothing was set.
        EXPECT_TRUE(row.at("after_offset_s").is_null());
        EXPECT_EQ(row.at("time_zone"), "JST-9");
        EXPECT_EQ(row.at("daylight_savings"), false);
        EXPECT_EQ(row.at("ntp"), false);
        // 20 characters, the length of a UTC time written as YYYY-MM-DDTHH:MM:SSZ.
        EXPECT_EQ(row.at("utc_time").get<std::string>().size(), 20u) << row.dump();
        EXPECT_TRUE(row.at("detail").is_string());
    }
    // Reading works without credentials, so no signed request is made.
    EXPECT_EQ(services[0]->signedRequests() + services[1]->signedRequests(), 0);
}

TEST_F(OnvifTimeCommand, SettingSucceedsOnlyWhenEveryCameraIsSet) {
    const test::CommandResult good = run(
        "--set --user admin --password secret --keep-time-zone --format json " + target(0) + " " + target(1));
    ASSERT_EQ(good.status, 0) << good.output << good.errors;
    const nlohmann::json rows = nlohmann::json::parse(good.output);
    ASSERT_EQ(rows.size(), 2u);
    for (const nlohmann::json& row : rows) {
        EXPECT_EQ(row.at("outcome"), "set") << row.dump();
        // After setting, each clock is within 2 seconds of this computer's.
        EXPECT_LE(std::llabs(row.at("after_offset_s").get<long long>()), 2);
        EXPECT_FALSE(row.contains("time_zone")) << "a set run's rows hold the outcome only";
    }
    // Camera 1 started two hours ahead and now matches the system clock.
    EXPECT_LE(std::llabs(services[1]->cameraNow() - SystemUtcSeconds()), 2);
    // --keep-time-zone leaves the zone as it was.
    EXPECT_EQ(services[1]->clock().timeZone, "JST-9");

    // --ntp without --set also configures the cameras. Camera 2 ignores the change, and nothing
    // answers on port 1.
    const test::CommandResult mixed = run("--ntp pool.ntp.org --user admin --password secret --format json " +
                                          target(0) + " " + target(2) + " 127.0.0.1:1");
    EXPECT_EQ(mixed.status, 1) << mixed.output << mixed.errors;
    const nlohmann::json outcomes = nlohmann::json::parse(mixed.output);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].at("outcome"), "set") << outcomes.dump(2);
    EXPECT_EQ(outcomes[1].at("outcome"), "ignored");
    EXPECT_EQ(outcomes[2].at("outcome"), "no answer");
    // A camera that gave no answer has no offset before.
    EXPECT_TRUE(outcomes[2].at("before_offset_s").is_null());
    EXPECT_EQ(services[0]->clock().ntpServer, "pool.ntp.org");

    const test::CommandResult refused = run("--set --user admin --password wrong --format json " + target(0));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(nlohmann::json::parse(refused.output)[0].at("outcome"), "refused");
    EXPECT_EQ(nlohmann::json::parse(refused.output)[0].at("detail"), "Sender not Authorized");
    // The wrong password never appears in the output.
    EXPECT_EQ(refused.output.find("wrong"), std::string::npos);
}

TEST_F(OnvifTimeCommand, TakesTheCamerasOfASearchsDevicesFile) {
    // ONVIF rows of search --format json carry the device service's port as trigger_port.
    const testing_support::TempFile devices(
        "onvif_devices.json", nlohmann::json::array({{{"ip", "127.0.0.1"},
                                                      {"trigger_port", std::to_string(services[1]->port())},
                                                      {"proj", "ONVIF"},
                                                      {"source", "onvif"}}})
                                  .dump());
    const test::CommandResult result =
        run("--set --user admin --password secret --format json --devices " + devices.path());
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(nlohmann::json::parse(result.output).at(0).at("outcome"), "set");
    EXPECT_LE(std::llabs(services[1]->cameraNow() - SystemUtcSeconds()), 2);
}

// Each case is a usage error with status 2: a server name with a space, one starting with a dash,
// --set together with --ntp, --set with no camera, and an address with an octet above 255.
TEST_F(OnvifTimeCommand, BadArgumentsAreUsageErrors) {
    for (const std::string& arguments :
         {std::string("--ntp 'bad server' ") + target(0), "--ntp -x.example " + target(0),
          "--set --ntp pool.ntp.org " + target(0), std::string("--set"), std::string("10.0.0.300")}) {
        const test::CommandResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments << "\n" << result.output << result.errors;
    }
    // No usage error reaches the camera with a signed request.
    EXPECT_EQ(services[0]->signedRequests(), 0);
}

TEST_F(OnvifTimeCommand, TheTableShowsOneLinePerCamera) {
    const test::CommandResult result = run(target(0) + " " + target(1));
    ASSERT_EQ(result.status, 0) << result.errors;
    // Camera 1's offset of about +7200 seconds shows up in its line as "offset +7".
    EXPECT_NE(result.output.find("127.0.0.1\tread\toffset +7"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("TZ JST-9"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace nodequest
