#include "discovery/http_reply_body.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

struct BodyCase {
    const char* label;
    std::string reply;
    std::optional<std::string> body;
};

class HttpReplyBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(HttpReplyBodyTest, ReadsTheBody) {
    EXPECT_EQ(BodyOfHttpReply(GetParam().reply), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpReplyBodyTest,
    testing::Values(
        BodyCase{"UntilClose", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<root/>", "<root/>"},
        BodyCase{"ContentLengthCuts", "HTTP/1.0 200 OK\r\ncontent-length: 4\r\n\r\n<r/>trailing", "<r/>"},
        BodyCase{"ContentLengthShort", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n<r/>", std::nullopt},
        BodyCase{"ContentLengthNotNumber", "HTTP/1.1 200 OK\r\nContent-Length: 4x\r\n\r\n<r/>", std::nullopt},
        BodyCase{
            "Chunked",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n<ro\r\n4;x=y\r\not/>\r\n0\r\n\r\n",
            "<root/>"},
        BodyCase{"ChunkTooLong",
                 "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nff\r\n<r/>\r\n0\r\n\r\n",
                 std::nullopt},
        BodyCase{"ChunkSizeMissing", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n<r/>",
                 std::nullopt},
        BodyCase{"BareLineFeeds", "HTTP/1.1 200 OK\nServer: x\n\n<r/>", "<r/>"},
        BodyCase{"StatusWithoutReason", "HTTP/1.1 200\r\n\r\n<r/>", "<r/>"},
        BodyCase{"NotFound", "HTTP/1.1 404 Not Found\r\n\r\n<r/>", std::nullopt},
        BodyCase{"LongerStatus", "HTTP/1.1 2000 OK\r\n\r\n<r/>", std::nullopt},
        BodyCase{"NoHeaderEnd", "HTTP/1.1 200 OK\r\nServer: x\r\n", std::nullopt},
        BodyCase{"NotHttp", "<root/>", std::nullopt}, BodyCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<BodyCase>& info) { return info.param.label; });

}  // namespace
}  // namespace nodequest
