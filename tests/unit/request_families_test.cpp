/*
 * Table-driven test that ComposeRequest writes the request line and then a fixed header block for
 * each RequestFamily, in exact order, ending with the caller's authorization text. The expected
 * strings pin every byte, including the order of the headers, the family's User-Agent, and whether
 * DNT is present.
 */
#include "deviceops/request_families.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// The Accept line shared by the ImageAccept and Api families; its repeated image/pjpeg entry is
// expected verbatim.
constexpr const char* kImageAcceptLine =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, "
    "application/x-ms-application, "
    "application/x-ms-xbap, application/vnd.ms-xpsdocument, application/xaml+xml, */*\r\n";

// One parameter set: name becomes the gtest suffix, and authorization is passed as the last
// argument and has to carry the closing blank line itself.
struct FamilyCase {
    const char* name;
    RequestFamily family;
    const char* authorization;
    std::string expected;
};

class ComposeRequestTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(ComposeRequestTest, WritesTheHeadersInTheirOrder) {
    const FamilyCase& c = GetParam();
    EXPECT_EQ(ComposeRequest(c.family, "GET /x.cgi HTTP/1.1", "10.1.2.3", c.authorization), c.expected);
}

// Login is given just "\r\n" as its authorization, so its block ends in the blank line with no
// Authorization header. Login also adds "DNT: 1" before Connection and uses its own Accept line.
// Api differs from ImageAccept only in its User-Agent.
INSTANTIATE_TEST_SUITE_P(
    Families, ComposeRequestTest,
    ::testing::Values(
        FamilyCase{"ImageAcceptWithBasic", RequestFamily::ImageAccept, "Authorization: Basic QQ==\r\n\r\n",
                   std::string("GET /x.cgi HTTP/1.1\r\n") + kImageAcceptLine +
                       "Accept-Language: zh-TW\r\n"
                       "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)\r\n"
                       "Accept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\nConnection: Keep-Alive\r\n"
                       "Authorization: Basic QQ==\r\n\r\n"},
        FamilyCase{
            "LoginWithoutAuthorization", RequestFamily::Login, "\r\n",
            "GET /x.cgi HTTP/1.1\r\nAccept: text/html, application/xhtml+xml, */*\r\n"
            "Accept-Language: zh-TW\r\n"
            "User-Agent: Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.1; Trident/6.0)\r\n"
            "Accept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\nDNT: 1\r\nConnection: Keep-Alive\r\n\r\n"},
        FamilyCase{"ApiFirstAttempt", RequestFamily::Api, "Authorization: Basic QQ==\r\n\r\n",
                   std::string("GET /x.cgi HTTP/1.1\r\n") + kImageAcceptLine +
                       "Accept-Language: zh-TW\r\n"
                       "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; Trident/4.0; .NET CLR "
                       "1.1.4322; .NET CLR 2.0.50727; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729)\r\n"
                       "Accept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\nConnection: Keep-Alive\r\n"
                       "Authorization: Basic QQ==\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest
