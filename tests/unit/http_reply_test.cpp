#include "platform/http_reply.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

struct ReplyCase {
    const char* label;
    std::string reply;
    std::optional<int> status;  // nullopt: not an HTTP reply at all
    std::string body;
    bool complete = true;
};

class DecodeHttpReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(DecodeHttpReplyTest, TakesTheReplyApart) {
    const ReplyCase& c = GetParam();
    const auto reply = DecodeHttpReply(c.reply);
    ASSERT_EQ(reply.has_value(), c.status.has_value());
    if (reply) {
        EXPECT_EQ(reply->status, *c.status);
        EXPECT_EQ(reply->body, c.body);
        EXPECT_EQ(reply->complete, c.complete);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DecodeHttpReplyTest,
    testing::Values(
        ReplyCase{"UntilClose", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<root/>", 200, "<root/>"},
        ReplyCase{"ContentLengthCuts", "HTTP/1.0 200 OK\r\ncontent-length: 4\r\n\r\n<r/>trailing", 200,
                  "<r/>"},
        ReplyCase{"ContentLengthShort", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n<r/>", 200, "<r/>",
                  false},
        ReplyCase{"ContentLengthNotNumber", "HTTP/1.1 200 OK\r\nContent-Length: 4x\r\n\r\n<r/>", 200, "<r/>",
                  false},
        ReplyCase{
            "Chunked",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n<ro\r\n4;x=y\r\not/>\r\n0\r\n\r\n",
            200, "<root/>"},
        ReplyCase{"ChunkedWinsOverLength",
                  "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: "
                  "Chunked\r\n\r\n4\r\n<r/>\r\n0\r\n\r\n",
                  200, "<r/>"},
        ReplyCase{"ChunkTooLong",
                  "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nff\r\n<r/>\r\n0\r\n\r\n", 200,
                  "<r/>\r\n0\r\n\r\n", false},
        ReplyCase{"ChunkSizeMissing", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n<r/>", 200,
                  "", false},
        ReplyCase{"LastChunkMissing", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<r/>\r\n",
                  200, "<r/>", false},
        ReplyCase{"BareLineFeeds", "HTTP/1.1 200 OK\nServer: x\n\n<r/>", 200, "<r/>"},
        ReplyCase{"StatusWithoutReason", "HTTP/1.1 200\r\n\r\n<r/>", 200, "<r/>"},
        ReplyCase{"NotFound", "HTTP/1.1 404 Not Found\r\n\r\n<r/>", 404, "<r/>"},
        ReplyCase{"LongerStatus", "HTTP/1.1 2000 OK\r\n\r\n<r/>", std::nullopt, ""},
        ReplyCase{"StatusNotDigits", "HTTP/1.1 2x0 OK\r\n\r\n<r/>", std::nullopt, ""},
        ReplyCase{"NoHeaderEnd", "HTTP/1.1 200 OK\r\nServer: x\r\n", std::nullopt, ""},
        ReplyCase{"NotHttp", "<root/>", std::nullopt, ""}, ReplyCase{"Empty", "", std::nullopt, ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.label; });

TEST(HttpHeaderValue, FindsFieldsWithoutCaseAndTrimsThem) {
    const std::string_view header = "HTTP/1.1 200 OK\r\nX-One:  a b \r\ncontent-TYPE:text/xml\r\nEmpty:\r\n";
    EXPECT_EQ(HttpHeaderValue(header, "x-one"), "a b");
    EXPECT_EQ(HttpHeaderValue(header, "Content-Type"), "text/xml");
    EXPECT_EQ(HttpHeaderValue(header, "Empty"), "");
    EXPECT_FALSE(HttpHeaderValue(header, "Content"));
    EXPECT_FALSE(HttpHeaderValue(header, "HTTP/1.1 200 OK"));  // the status line is no field
}

}  // namespace
}  // namespace nodequest
