/*
 * Tests ComposeUploadRequest, which writes a request line followed by the header set that
 * UploadHeaders picks. The host fills the set, the content length is added where the set has one,
 * and the given authorization text ends the request. The expected texts fix the exact header order
 * of each set.
 */
#include "deviceops/upload_requests.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Passed in whole, including the blank line that ends the headers, which is why the expected
// requests end right after it.
constexpr const char* kAuth = "Authorization: Basic QWRtaW46OTMxNw==\r\n\r\n";
const std::string kMsie9 = "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)\r\n";
// The boundary is fixed text, shared by the restore post and the upload post.
const std::string kBoundaryType =
    "Content-Type: multipart/form-data; boundary=---------------------------7db2a13320374\r\n";
const std::string kReferer = "Referer: http://10.1.2.3/cgi-bin/server_upgrade.cgi\r\n";

struct RequestCase {
    const char* name;
    UploadHeaders headers;
    const char* requestLine;
    std::string expected;
};

class UploadRequests : public ::testing::TestWithParam<RequestCase> {};

// The request line is followed by CRLF, then the set's headers in order, then the authorization
// text.
TEST_P(UploadRequests, HeadersInTheirOrderAndAuthorizationLast) {
    const RequestCase& c = GetParam();
    EXPECT_EQ(ComposeUploadRequest(c.headers, c.requestLine, "10.1.2.3", 4321, kAuth),
              std::string(c.requestLine) + "\r\n" + c.expected + kAuth);
}

// The post sets carry the 4321 passed in as Content-Length, but StartUpgrade sends 0 whatever is
// passed. The GET sets have no Content-Length at all.
INSTANTIATE_TEST_SUITE_P(
    All, UploadRequests,
    ::testing::Values(
        RequestCase{"Probe", UploadHeaders::BrowserProbe,
                    "GET http://10.1.2.3/cgi-bin/admin/getplatform.cgi HTTP/1.1",
                    "Accept: text/html, application/xhtml+xml, */*\r\nAccept-Language: zh-TW\r\n" + kMsie9 +
                        "Accept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\n"},
        RequestCase{"ShortAnnounce", UploadHeaders::ShortAnnounce,
                    "GET /cgi-bin/admin/beforeupgrade.cgi HTTP/1.1",
                    "Host: 10.1.2.3\r\nAccept: text/html, */*\r\n"},
        RequestCase{"RefererPage", UploadHeaders::RefererPage, "GET /cgi-bin/begintoupgrade.cgi HTTP/1.1",
                    "Accept: text/html, application/xhtml+xml, */*\r\n" + kReferer +
                        "Accept-Language: zh-TW\r\n" + kMsie9 +
                        "Accept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\n"},
        RequestCase{"RestorePost", UploadHeaders::RestorePost,
                    "POST /cgi-bin/admin/restore.cgi?filename=config_file_1 HTTP/1.1",
                    "Accept-Language: en-US\r\n" + kBoundaryType +
                        "User-Agent: Mozilla/4.0\r\nAccept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\n"
                        "Content-Length: 4321\r\nCache-Control: no-cache\r\n"},
        RequestCase{"UploadPost", UploadHeaders::UploadPost, "POST /cgi-bin/upload.cgi HTTP/1.1",
                    "Accept: text/html, application/xhtml+xml, */*\r\n" + kReferer +
                        "Accept-Language: zh-TW\r\n" + kMsie9 + kBoundaryType +
                        "Accept-Encoding: gzip, deflate\r\nHost: 10.1.2.3\r\nContent-Length: 4321\r\n"
                        "Cache-Control: no-cache\r\n"},
        RequestCase{
            "StartUpgrade", UploadHeaders::StartUpgrade, "POST /cgi-bin/doupgrade.cgi HTTP/1.1",
            "Accept: text/html, application/xhtml+xml, */*\r\n" + kReferer + "Accept-Language: zh-TW\r\n" +
                kMsie9 +
                "Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: gzip, deflate\r\n"
                "Host: 10.1.2.3\r\nContent-Length: 0\r\nCache-Control: no-cache\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only this set has an image Accept header and a Keep-Alive line, which sits between Host and the
// authorization. The test searches for these parts without fixing the rest of the order.
TEST(UploadRequests, ConfigurationProbeUsesTheImageAcceptFamilyWithKeepAlive) {
    const std::string request = ComposeUploadRequest(
        UploadHeaders::ImageAccept,
        "GET /cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version HTTP/1.1", "10.1.2.3", 0,
        kAuth);
    EXPECT_NE(request.find("Accept: image/gif"), std::string::npos);
    EXPECT_NE(request.find("Host: 10.1.2.3\r\nConnection: Keep-Alive\r\n" + std::string(kAuth)),
              std::string::npos);
}

}  // namespace
}  // namespace nodequest
