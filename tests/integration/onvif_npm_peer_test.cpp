// The simulated ONVIF camera against an independent client: the npm "onvif" package, which scripts/setup
// installs into build/npm-peers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

#include "deviceops/onvif_clock_set.h"
#include "deviceops/onvif_snapshot.h"
#include "discovery/ws_username_token.h"
#include "sim/onvif_device_service.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

// Set from NODEQUEST_BINARY_DIR at build time. Each node script gets this folder as its first
// argument and loads the package from it.
const std::filesystem::path kModules =
    std::filesystem::path(NODEQUEST_BINARY_DIR) / "npm-peers" / "node_modules";

// Returns the first of two fixed node paths that exists, or an empty string. PATH is not searched.
std::string NodeProgram() {
    for (const char* candidate : {"/usr/bin/node", "/usr/local/bin/node"}) {
        if (std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// Why the npm client cannot run here; empty when it can.
std::string MissingPeer() {
    // The Linux-peer ability is checked before node and the package, so its reason is the one
    // reported when both are missing.
    if (std::string missing = test::MissingAbility(test::Ability::kLinuxPeers); !missing.empty()) {
        return missing;
    }
    if (NodeProgram().empty() || !std::filesystem::exists(kModules / "onvif")) {
        return "the npm onvif package is not in " + kModules.string() +
               " (scripts/setup installs it where node and npm exist)";
    }
    return {};
}

// The npm client reads a camera whose clock is 7200 s ahead and which locks after one failure.
// Zero failed sign-ins shows that the client dated its token by the camera's time.
TEST(OnvifNpmPeer, ReadsTheSimulatedCamerasClockAndInformation) {
    if (const std::string missing = MissingPeer(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const std::string node = NodeProgram();
    sim::OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.manufacturer = "Acme";
    camera.model = "AC-300";
    camera.firmware = "5.0.2";
    camera.serial = "NPM1";
    camera.clockOffsetSeconds = 7200;  // the client must sign with the camera's time, as we do
    camera.lockAfterFailures = 1;
    sim::OnvifDeviceService service(camera);
    ASSERT_TRUE(service.start());

    // The script gets the module folder, host, port, user and password, and prints one JSON
    // document on standard output, which is parsed below.
    const test::CommandResult run =
        test::RunProgram({node, NODEQUEST_SOURCE_DIR "/tests/peers/onvif_device_info.js", kModules.string(),
                          "127.0.0.1", std::to_string(service.port()), camera.user, camera.password});
    // A nonzero exit stops the test before parsing and shows both output streams.
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const nlohmann::json answer = nlohmann::json::parse(run.output);
    const nlohmann::json& information = answer.at("information");
    EXPECT_EQ(information.at("manufacturer"), "Acme");
    EXPECT_EQ(information.at("model"), "AC-300");
    EXPECT_EQ(information.at("firmwareVersion"), "5.0.2");
    EXPECT_EQ(information.at("serialNumber"), "NPM1");
    const auto cameraTime = ParseIso8601(answer.at("time").get<std::string>());
    ASSERT_TRUE(cameraTime) << answer.dump();
    // Camera time minus local UTC should be the 7200 s offset within 5 s: a difference of 7203
    // passes, 7206 fails.
    EXPECT_LE(std::llabs(*cameraTime - SystemUtcSeconds() - 7200), 5);
    EXPECT_EQ(service.failedSignIns(), 0);
}

// This tool sets the camera clock from this computer with its own signed request. Then the npm
// client reads the time, sets a time zone with its own request and reads the time again.
TEST(OnvifNpmPeer, ReadsTheClockThisToolSetAndSetsItWithItsOwnRequest) {
    if (const std::string missing = MissingPeer(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    sim::OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.clockOffsetSeconds = 7200;
    camera.lockAfterFailures = 1;
    sim::OnvifDeviceService service(camera);
    ASSERT_TRUE(service.start());
    Log log;
    OnvifSession session(service.serviceUrl(), {camera.user, camera.password}, log);
    ClockSetting setting;
    setting.source = ClockSetting::Source::ThisComputer;
    // After this set the camera's clock matches local UTC, which is why the loop below compares
    // without any offset.
    ASSERT_EQ(SetOnvifClock(session, setting).outcome, kClockSet);

    // A POSIX TZ string that the npm client sends; the simulated camera must store it unchanged.
    const char* const zone = "CET-1CEST,M3.5.0,M10.5.0/3";
    const test::CommandResult run = test::RunProgram(
        {NodeProgram(), NODEQUEST_SOURCE_DIR "/tests/peers/onvif_clock.js", kModules.string(), "127.0.0.1",
         std::to_string(service.port()), camera.user, camera.password, zone});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const nlohmann::json answer = nlohmann::json::parse(run.output);
    for (const char* key : {"read", "afterSet"}) {
        const auto told = ParseIso8601(answer.at(key).get<std::string>());
        ASSERT_TRUE(told) << answer.dump();
        EXPECT_LE(std::llabs(*told - SystemUtcSeconds()), 5) << key;
    }
    EXPECT_EQ(service.clock().timeZone, zone) << "the other client's request was understood";
    EXPECT_EQ(service.failedSignIns(), 0);
    // Across this tool and the npm client, exactly two signed requests reach the camera and none
    // is refused.
    EXPECT_EQ(service.signedRequests(), 2);
}

// The camera is 5400 s behind; the npm client reads its time and the snapshot address of
// profile_1.
TEST(OnvifNpmPeer, ReadsTheSimulatedCamerasTimeAndSnapshotAddress) {
    if (const std::string missing = MissingPeer(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    sim::OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.clockOffsetSeconds = -5400;
    camera.lockAfterFailures = 1;
    sim::OnvifDeviceService service(camera);
    ASSERT_TRUE(service.start());

    const test::CommandResult run = test::RunProgram(
        {NodeProgram(), NODEQUEST_SOURCE_DIR "/tests/peers/onvif_snapshot_uri.js", kModules.string(),
         "127.0.0.1", std::to_string(service.port()), camera.user, camera.password});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const nlohmann::json answer = nlohmann::json::parse(run.output);
    const auto cameraTime = ParseIso8601(answer.at("time").get<std::string>());
    ASSERT_TRUE(cameraTime) << answer.dump();
    // Camera time is about local time minus 5400, so adding 5400 brings the difference close to 0.
    EXPECT_LE(std::llabs(*cameraTime - SystemUtcSeconds() + 5400), 5);
    EXPECT_EQ(answer.at("profile"), "profile_1");
    const std::string uri = answer.at("uri").get<std::string>();
    EXPECT_EQ(uri, "http://127.0.0.1:" + std::to_string(service.port()) + "/onvif/snapshot.jpg");
    EXPECT_EQ(service.failedSignIns(), 0);

    // The address the other client was given is the one this tool downloads the picture from.
    Log log;
    // FetchOnvifSnapshot is this tool's own client; it must find the same address the npm client
    // reported, and no error.
    const OnvifSnapshot ours = FetchOnvifSnapshot(service.serviceUrl(), {camera.user, camera.password}, log);
    EXPECT_EQ(ours.snapshotUri, uri);
    EXPECT_EQ(ours.error, "");
}

}  // namespace
}  // namespace nodequest
