#include "deviceops/config_query.h"

#include <gtest/gtest.h>

#include "integration/cgi_fleet.h"

namespace nodequest {
namespace {

using sim::CgiAuthMode;
using sim::CgiDeviceConfig;
using testing_support::AuthorizationOf;
using testing_support::CgiFleet;

const std::vector<CommandSection> kCommands{
    {"Date", "/cgi-bin/admin/date.cgi?action=get", "None", "None"},
    {"Ntp", "/cgi-bin/admin/ntp.cgi", "server=", "x"},
    {"Missing", "/cgi-bin/admin/none.cgi", "None", "x"},
};

CgiDeviceConfig configWithPages() {
    CgiDeviceConfig config;
    config.pages["/cgi-bin/admin/date.cgi?action=get"] = "2026/12/12 10:00\r\n";
    config.pages["/cgi-bin/admin/ntp.cgi"] = "mode=1\r\nserver=pool.example\r\n";
    return config;
}

TEST(ConfigQuery, ReadsEveryCommandAndKeepsTheDigestLine) {
    CgiFleet fleet;
    auto& device = fleet.add(configWithPages());
    EXPECT_EQ(QueryConfiguration(fleet.link(device), kCommands),
              (std::vector<std::string>{"2026/12/12 10:00\r", "pool.example\r", "unknown"}));
    const auto requests = device.requests();
    ASSERT_EQ(requests.size(), 6u);
    const std::string firstDigest = AuthorizationOf(requests[1]);
    EXPECT_EQ(firstDigest.rfind("Authorization: Digest ", 0), 0u);
    // The second command goes out first with the kept line, unchanged (its uri still names the first
    // command).
    EXPECT_EQ(AuthorizationOf(requests[2]), firstDigest);
    EXPECT_NE(AuthorizationOf(requests[3]), firstDigest);
    EXPECT_EQ(AuthorizationOf(requests[4]), AuthorizationOf(requests[3]));
}

TEST(ConfigQuery, BasicDeviceIsAskedWithBasicThroughout) {
    CgiDeviceConfig config = configWithPages();
    config.auth = CgiAuthMode::Basic;
    CgiFleet fleet;
    auto& device = fleet.add(config);
    EXPECT_EQ(QueryConfiguration(fleet.link(device), kCommands),
              (std::vector<std::string>{"2026/12/12 10:00\r", "pool.example\r", "unknown"}));
    for (const auto& request : device.requests()) {
        EXPECT_EQ(AuthorizationOf(request), "Authorization: Basic QWRtaW46OTMxNw==");
    }
}

TEST(ConfigQuery, WrongPasswordAndNoDeviceGiveTheirTexts) {
    CgiFleet fleet;
    auto& device = fleet.add(configWithPages());
    EXPECT_EQ(QueryConfiguration(fleet.link(device, "wrong"), kCommands),
              (std::vector<std::string>(3, "Unauthorized")));
    CgiDeviceConfig refusing;
    refusing.refuseConnections = true;
    auto& gone = fleet.add(refusing);
    EXPECT_EQ(QueryConfiguration(fleet.link(gone), {kCommands[0]}), (std::vector<std::string>{"unknown"}));
    EXPECT_TRUE(QueryConfiguration(fleet.link(device), {}).empty());
}

}  // namespace
}  // namespace nodequest
