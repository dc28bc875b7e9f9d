#include "deviceops/login_restart.h"

#include <gtest/gtest.h>

#include "integration/cgi_fleet.h"
#include "support/reference_digest.h"

namespace nodequest {
namespace {

using sim::CgiDeviceConfig;
using testing_support::AuthorizationOf;
using testing_support::CgiFleet;
using testing_support::DigestParameter;

constexpr const char* kLoginHeaders =
    "Accept: text/html, application/xhtml+xml, */*\r\n"
    "Accept-Language: zh-TW\r\n"
    "User-Agent: Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.1; Trident/6.0)\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "Host: 127.0.0.1\r\n"
    "DNT: 1\r\n"
    "Connection: Keep-Alive\r\n";

std::string targetOf(const std::string& request) {
    const std::size_t first = request.find(' ');
    return request.substr(first + 1, request.find(' ', first + 1) - first - 1);
}

TEST(LoginRestart, RebootsWithoutDigestOnTheConfigPage) {
    CgiFleet fleet;
    auto& device = fleet.add();
    EXPECT_EQ(LoginRestartDevice(fleet.link(device)), "Reboot OK");
    const auto requests = device.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], std::string("GET /auth/login HTTP/1.1\r\n") + kLoginHeaders + "\r\n");
    EXPECT_EQ(targetOf(requests[2]).rfind("/auth/config.set?REBOOT&THREAD_ID=", 0), 0u);
    EXPECT_EQ(AuthorizationOf(requests[2]), "");
}

using testing_support::ReferenceMd5;

// Rebuilds the login Digest line from the values it carries and the device's secret.
std::string expectedLoginLine(const std::string& line, const CgiDeviceConfig& config, const std::string& uri,
                              const std::string& nc) {
    const std::string nonce = DigestParameter(line, "nonce");
    const std::string cnonce = DigestParameter(line, "cnonce");
    const std::string response =
        ReferenceMd5(ReferenceMd5("Admin:" + config.realm + ":9317") + ":" + nonce + ":" + nc + ":" + cnonce +
                     ":auth:" + ReferenceMd5("GET:" + uri));
    return "Authorization: Digest username=\"Admin\",realm=\"" + config.realm + "\",nonce=\"" + nonce +
           "\",uri=\"" + uri + "\",cnonce=\"" + cnonce + "\",nc=" + nc + ",algorithm=MD5,response=\"" +
           response + "\",qop=\"auth\"";
}

TEST(LoginRestart, AnswersTheConfigPageChallengeWithTheSecondNonceCount) {
    CgiDeviceConfig config;
    config.loginRebootNeedsDigest = true;
    CgiFleet fleet;
    auto& device = fleet.add(config);
    EXPECT_EQ(LoginRestartDevice(fleet.link(device)), "Reboot OK");
    const auto requests = device.requests();
    ASSERT_EQ(requests.size(), 4u);
    const std::string login = AuthorizationOf(requests[1]);
    EXPECT_EQ(login, expectedLoginLine(login, config, "/auth/login", "00000001"));
    EXPECT_EQ(DigestParameter(login, "cnonce").size(), 32u);
    const std::string reboot = AuthorizationOf(requests[3]);
    EXPECT_EQ(reboot, expectedLoginLine(reboot, config, targetOf(requests[3]), "00000002"));
    EXPECT_NE(DigestParameter(reboot, "nonce"), DigestParameter(login, "nonce"));
}

struct LoginCase {
    const char* name;
    const char* password;
    bool rejectAll;
    bool refuse;
    const char* expected;
};

class LoginRestartFailureTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginRestartFailureTest, GivesItsText) {
    CgiDeviceConfig config;
    config.rejectCredentials = GetParam().rejectAll;
    config.refuseConnections = GetParam().refuse;
    CgiFleet fleet;
    auto& device = fleet.add(config);
    EXPECT_EQ(LoginRestartDevice(fleet.link(device, GetParam().password)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Failures, LoginRestartFailureTest,
                         ::testing::Values(LoginCase{"WrongPassword", "wrong", false, false, "Unauthorized"},
                                           LoginCase{"RejectingDevice", "9317", true, false, "Unauthorized"},
                                           LoginCase{"Unreachable", "9317", false, true, "Reboot failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoginChallengeValue, TakesTheTextUpToTheNextQuoteExactCase) {
    const std::string reply = "WWW-Authenticate: Digest realm=\"R1\", qop=\"auth\", nonce=\"N\", NONCE=\"x\"";
    EXPECT_EQ(LoginChallengeValue(reply, "realm="), "R1");
    EXPECT_EQ(LoginChallengeValue(reply, "nonce="), "N");
    EXPECT_EQ(LoginChallengeValue(reply, "opaque="), "");
    EXPECT_EQ(LoginChallengeValue("realm=", "realm="), "");
}

}  // namespace
}  // namespace nodequest
