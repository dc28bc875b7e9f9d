#include "deviceops/api_command.h"

#include <gtest/gtest.h>

#include "integration/cgi_fleet.h"

namespace nodequest {
namespace {

using sim::CgiAuthMode;
using sim::CgiDeviceConfig;
using testing_support::AuthorizationOf;
using testing_support::CgiFleet;

struct ApiCase {
    const char* name;
    std::function<void(CgiDeviceConfig&)> configure;
    const char* password;
    const char* command;
    const char* expected;
    std::size_t requests;
};

class ApiCommandTest : public ::testing::TestWithParam<ApiCase> {};

TEST_P(ApiCommandTest, GivesTheResultText) {
    const ApiCase& c = GetParam();
    CgiDeviceConfig config;
    config.pages["/cgi-bin/admin/set.cgi?ch=3"] = "OK\r\n";
    config.pages["/cgi-bin/admin/get.cgi"] = "value=1\r\n";
    c.configure(config);
    CgiFleet fleet;
    auto& device = fleet.add(config);
    EXPECT_EQ(SendApiCommand(fleet.link(device, c.password, ApiWorkerForm()), c.command), c.expected);
    EXPECT_EQ(device.requests().size(), c.requests);
}

const auto kAsIs = [](CgiDeviceConfig&) {};

INSTANTIATE_TEST_SUITE_P(
    Replies, ApiCommandTest,
    ::testing::Values(
        ApiCase{"DigestRetryOk", kAsIs, "9317", "cgi-bin/admin/set.cgi?ch=3", "Send API Cmd OK", 2},
        ApiCase{"BasicOk", [](CgiDeviceConfig& c) { c.auth = CgiAuthMode::Basic; }, "9317",
                "cgi-bin/admin/set.cgi?ch=3", "Send API Cmd OK", 1},
        ApiCase{"Unauthorized", kAsIs, "wrong", "cgi-bin/admin/set.cgi?ch=3", "Unauthorized", 2},
        ApiCase{"AnyOkReplyCounts", kAsIs, "9317", "cgi-bin/admin/get.cgi", "Send API Cmd OK", 2},
        ApiCase{"NotFoundIsUnknown", kAsIs, "9317", "cgi-bin/admin/absent.cgi", "unknown", 2},
        ApiCase{"RefusedIsUnknown", [](CgiDeviceConfig& c) { c.refuseConnections = true; }, "9317",
                "cgi-bin/admin/set.cgi?ch=3", "unknown", 0},
        ApiCase{"RefusedDefaultTestCountsAsSent", [](CgiDeviceConfig& c) { c.refuseConnections = true; },
                "9317", "cgi-bin/orvatest/default_test.cgi", "Send API Cmd OK", 0},
        ApiCase{"SilentDefaultTestEndsAtFirstSilence", [](CgiDeviceConfig& c) { c.silent = true; }, "9317",
                "cgi-bin/orvatest/default_test.cgi", "Send API Cmd OK", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApiCommand, FirstAttemptIsTheApiFamilyAndTheRetryTheImageFamily) {
    CgiFleet fleet;
    auto& device = fleet.add();
    SendApiCommand(fleet.link(device, "9317", ApiWorkerForm()), "cgi-bin/admin/restart.cgi");
    const auto requests = device.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("MSIE 8.0"), std::string::npos);
    EXPECT_EQ(AuthorizationOf(requests[0]), "Authorization: Basic QWRtaW46OTMxNw==");
    EXPECT_NE(requests[1].find("MSIE 9.0"), std::string::npos);
    EXPECT_NE(AuthorizationOf(requests[1]).find("uri=\"/cgi-bin/admin/restart.cgi\""), std::string::npos);
    EXPECT_TRUE(fleet.log().contains("REPLY:"));
}

}  // namespace
}  // namespace nodequest
