/*
 * Checks ExchangeHttp, which sends request pieces over a Transport as one stream and then reads
 * the reply. It returns how sending ended, how reading ended, the reply bytes and an error code. A
 * scripted transport replays queued answers for waits, sends and receives; once a queue runs dry,
 * it reports ready, full sends and a closed peer. The tests cover chunked sending with progress
 * reports, stalled and failed sends, each way reading can end, zero-byte trimming of text replies,
 * and a deadline already past.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>

namespace nodequest {
namespace {

// A peer scripted step by step: what each wait says and what each receive hands over.
class ScriptedTransport : public Transport {
  public:
    // Opening and connecting always succeed, so each test starts at the send.
    int open() override { return 0; }
    int connect(std::uint32_t, int, std::chrono::milliseconds) override { return 0; }
    // Each wait takes the next scripted answer and reports ready once the script is used up.
    bool waitWritable(std::chrono::milliseconds) override { return next(writable, true); }
    bool waitReadable(std::chrono::milliseconds) override { return next(readable, true); }
    // Takes the next scripted count, or the whole request when none is left. Only positive counts
    // add bytes to sent, so a would-block or -1 leaves it as it was.
    long send(const char* data, std::size_t count) override {
        const long result = next(sendResults, static_cast<long>(count));
        if (result > 0) {
            sent.append(data, static_cast<std::size_t>(result));
        }
        return result;
    }
    // An empty script returns 0, which the client reads as the peer closing; the two markers stand
    // for a reset and for a wake with no data.
    long receive(char* buffer, std::size_t capacity) override {
        if (replies.empty()) {
            return 0;
        }
        std::string piece = replies.front();
        replies.pop_front();
        if (piece == kReset) {
            return -1;
        }
        if (piece == kNothingYet) {
            return kWouldBlock;
        }
        // A piece longer than the buffer is cut, and its remainder is lost rather than kept for
        // the next call.
        piece.resize(std::min(piece.size(), capacity));
        piece.copy(buffer, piece.size());
        return static_cast<long>(piece.size());
    }
    // Every failure reports ECONNRESET, which the failed-send test expects in the result.
    int lastError() const override { return ECONNRESET; }
    int descriptor() const override { return -1; }

    static constexpr const char* kReset = "<reset>";
    static constexpr const char* kNothingYet = "<nothing yet>";
    std::deque<bool> writable;
    std::deque<bool> readable;
    std::deque<long> sendResults;
    std::deque<std::string> replies;
    std::string sent;

  private:
    // Pops the front of a script, or returns the fallback when it is empty.
    template <typename T>
    static T next(std::deque<T>& script, T otherwise) {
        if (script.empty()) {
            return otherwise;
        }
        const T value = script.front();
        script.pop_front();
        return value;
    }
};

TEST(ExchangeHttp, SendsThePiecesInOrderInChunksAndTellsTheProgress) {
    ScriptedTransport peer;
    // The 19-byte request line plus 3000 bytes of body make 3019, and the empty middle piece adds
    // nothing. The would-block attempt reports nothing; after that, progress gives the bytes sent
    // and the bytes left before: 700 of 3019, 1024 of 2319, 1024 of 1295, and the last 271 of 271.
    // The 700 spans both pieces, so pieces are joined, and chunks are at most 1024 bytes.
    peer.sendResults = {Transport::kWouldBlock, 700};  // room for nothing, then for part of a chunk
    const std::string body(3000, 'b');
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const auto result = ExchangeHttp(
        peer, {"POST / HTTP/1.1\r\n\r\n", "", body}, HttpClientOptions{},
        [&progress](std::size_t chunk, std::size_t before) { progress.emplace_back(chunk, before); });
    EXPECT_EQ(result.send, SendEnd::kSent);
    EXPECT_EQ(peer.sent, "POST / HTTP/1.1\r\n\r\n" + body);
    const std::size_t total = peer.sent.size();
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress[0], std::make_pair(std::size_t{700}, total));
    EXPECT_EQ(progress[1], std::make_pair(std::size_t{1024}, total - 700));
    EXPECT_EQ(progress[2], std::make_pair(std::size_t{1024}, total - 1724));
    EXPECT_EQ(progress[3], std::make_pair(total - 2748, total - 2748));
}

TEST(ExchangeHttp, SendEndsAfterTooManyWaitsOrAFailure) {
    HttpClientOptions options;
    options.sendWaitLimit = 2;
    ScriptedTransport stalled;
    // The first chunk goes out after two failed waits. Then three failed waits in a row exceed the
    // limit of 2, so sending stops with 1024 bytes sent and reading is never tried.
    stalled.writable = {false, false, true, false, false, false};
    const std::string body(2000, 'b');
    const auto gaveUp = ExchangeHttp(stalled, {body}, options);
    EXPECT_EQ(gaveUp.send, SendEnd::kStalled);
    EXPECT_EQ(gaveUp.end, ReplyEnd::kNotRead);
    EXPECT_EQ(stalled.sent.size(), 1024u);  // two waits in a row are allowed, the third is not

    ScriptedTransport broken;
    // The first send fails outright; the result carries the transport's last error.
    broken.sendResults = {-1};
    const auto failed = ExchangeHttp(broken, {"GET / HTTP/1.1\r\n\r\n"}, options);
    EXPECT_EQ(failed.send, SendEnd::kFailed);
    EXPECT_EQ(failed.error, ECONNRESET);
}

TEST(ExchangeHttp, ReadingEndsAsThePeerEndsIt) {
    struct Case {
        const char* label;
        std::deque<bool> readable;
        std::deque<std::string> replies;
        ReplyEnd end;
        std::string reply;
    };
    // These cases use a silence limit of 3 and a cap of 30. Replies running out mean the peer
    // closed. Three unready waits after data end in silence, with the count restarting after each
    // read. A reset keeps what arrived before it, and a would-block receive is skipped. 20 + 16
    // bytes exceed the cap, so the reply is cut at 30.
    const Case cases[] = {
        {"closed", {}, {"HTTP/1.1 200 OK\r\n", "\r\nbody"}, ReplyEnd::kClosed, "HTTP/1.1 200 OK\r\n\r\nbody"},
        {"silent", {true, false, false, false}, {"partial"}, ReplyEnd::kSilence, "partial"},
        {"silence counted afresh after data",
         {false, false, true, false, false, false},
         {"late"},
         ReplyEnd::kSilence,
         "late"},
        {"reset", {}, {"HTTP/1.1", ScriptedTransport::kReset}, ReplyEnd::kFailed, "HTTP/1.1"},
        {"spurious wake", {}, {ScriptedTransport::kNothingYet, "x"}, ReplyEnd::kClosed, "x"},
        {"capped",
         {},
         {"0123456789abcdefghij", "ABCDEFGHIJKLMNOP"},
         ReplyEnd::kCap,
         "0123456789abcdefghijABCDEFGHIJ"},
    };
    for (const Case& c : cases) {
        ScriptedTransport peer;
        peer.readable = c.readable;
        peer.replies = c.replies;
        HttpClientOptions options;
        options.silentWaitLimit = 3;
        options.replyCap = 30;
        const auto result = ExchangeHttp(peer, {"GET / HTTP/1.1\r\n\r\n"}, options);
        EXPECT_EQ(result.send, SendEnd::kSent) << c.label;
        EXPECT_EQ(result.end, c.end) << c.label;
        EXPECT_EQ(result.reply, c.reply) << c.label;
    }
}

TEST(ExchangeHttp, ATextReplyKeepsEachChunkUpToItsFirstZeroByte) {
    for (const bool text : {false, true}) {
        ScriptedTransport peer;
        // The first chunk holds a zero byte after "before". A text reply keeps only the part
        // before it, then all of "next", while a binary reply keeps all 12 bytes.
        peer.replies = {std::string("before\0after", 12), "next"};
        HttpClientOptions options;
        options.textReply = text;
        const auto result = ExchangeHttp(peer, {"GET / HTTP/1.1\r\n\r\n"}, options);
        EXPECT_EQ(result.reply, text ? std::string("beforenext") : std::string("before\0afternext", 16));
    }
}

TEST(ExchangeHttp, NothingIsReadOnceTheDeadlineHasPassed) {
    ScriptedTransport peer;
    peer.replies = {"HTTP/1.1 200 OK\r\n\r\n"};
    HttpClientOptions options;
    // With a deadline one second gone, sending still completes, but reading ends at once with
    // kWindow and nothing read.
    options.deadline = HttpClientOptions::Clock::now() - std::chrono::seconds(1);
    const auto result = ExchangeHttp(peer, {"GET / HTTP/1.1\r\n\r\n"}, options);
    EXPECT_EQ(result.send, SendEnd::kSent);  // the peer had room at once
    EXPECT_EQ(result.end, ReplyEnd::kWindow);
    EXPECT_TRUE(result.reply.empty());
}

}  // namespace
}  // namespace nodequest
