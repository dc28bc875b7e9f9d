// What the devices receive, byte for byte, with Digest responses checked against OpenSSL's MD5.
#include <gtest/gtest.h>

#include "deviceops/device_commands.h"
#include "integration/cgi_fleet.h"
#include "support/reference_digest.h"

namespace nodequest {
namespace {

using sim::CgiDeviceConfig;
using testing_support::AuthorizationOf;
using testing_support::CgiFleet;
using testing_support::DigestParameter;

constexpr const char* kImageHeaders =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, "
    "application/x-ms-application, "
    "application/x-ms-xbap, application/vnd.ms-xpsdocument, application/xaml+xml, */*\r\n"
    "Accept-Language: zh-TW\r\n"
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "Host: 127.0.0.1\r\n"
    "Connection: Keep-Alive\r\n";

TEST(RequestBytes, RestartSendsBasicThenOneDigestRetry) {
    CgiFleet fleet;
    auto& device = fleet.add();
    ASSERT_EQ(RestartDevice(fleet.link(device)), "Reboot OK");
    const auto requests = device.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::string("GET /cgi-bin/admin/restart.cgi HTTP/1.1\r\n") + kImageHeaders +
                               "Authorization: Basic QWRtaW46OTMxNw==\r\n\r\n");
    const std::string digest = AuthorizationOf(requests[1]);
    EXPECT_EQ(requests[1], std::string("GET /cgi-bin/admin/restart.cgi HTTP/1.1\r\n") + kImageHeaders +
                               digest + "\r\n\r\n");
}

using testing_support::ReferenceMd5;

struct ChallengeVariant {
    const char* name;
    const char* qop;
    bool opaque;
};

class DigestRetryTest : public ::testing::TestWithParam<ChallengeVariant> {};

// The retry line is rebuilt here from the nonce the device issued and compared whole.
TEST_P(DigestRetryTest, LineMatchesTheIndependentComputation) {
    CgiDeviceConfig config;
    config.qop = GetParam().qop;
    config.opaque = GetParam().opaque;
    config.firmware = "V9";
    CgiFleet fleet;
    auto& device = fleet.add(config);
    ASSERT_EQ(QueryFirmwareVersion(fleet.link(device)), "V9\r");
    const std::string line = AuthorizationOf(device.requests().at(1));
    const std::string uri = "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version";
    const std::string nonce = DigestParameter(line, "nonce");
    const std::string ha1 = ReferenceMd5("Admin:" + config.realm + ":9317");
    const std::string ha2 = ReferenceMd5("GET:" + uri);
    const std::string head = "Authorization: Digest username=\"Admin\",realm=\"" + config.realm +
                             "\",nonce=\"" + nonce + "\",uri=\"" + uri;
    const std::string cnonce = ReferenceMd5("HELLO");
    const std::string response = ReferenceMd5(ha1 + ":" + nonce + ":00000001:" + cnonce + ":auth:" + ha2);
    std::string expected;
    if (config.qop.empty()) {
        expected = head + "\",response=\"" + ReferenceMd5(ha1 + ":" + nonce + ":" + ha2) + "\"";
    } else if (config.opaque) {
        expected = head + "\",cnonce=\"" + cnonce + "\",nc=\"00000001\",algorithms=\"MD5\",response=\"" +
                   response + "\",qop=\"auth\",opaque=\"" + ReferenceMd5(config.realm) + "\"";
    } else {
        expected = head + "\",cnonce=\"" + cnonce + "\",nc=00000001,algorithms=MD5,response=\"" + response +
                   "\",qop=\"auth\"";
    }
    EXPECT_EQ(line, expected);
}

INSTANTIATE_TEST_SUITE_P(Challenges, DigestRetryTest,
                         ::testing::Values(ChallengeVariant{"QopAuthOpaque", "auth", true},
                                           ChallengeVariant{"QopAuthNoOpaque", "auth", false},
                                           ChallengeVariant{"QopList", "auth,auth-int", true},
                                           ChallengeVariant{"NoQop", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest
