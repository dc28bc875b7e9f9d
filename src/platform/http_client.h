#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/transport.h"

namespace nodequest {

constexpr std::size_t kReplyCap = 16u * 1024u * 1024u;  // a hostile device cannot exhaust memory

// How one exchange waits and how much it keeps. Each caller sets these from its own policy.
struct HttpClientOptions {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds wait{500};  // one wait for writability or readability
    int sendWaitLimit = 10;               // more consecutive waits than this fail the send
    int silentWaitLimit = 11;             // this many consecutive silent waits end the reading
    // The reading ends here even while data keeps coming: a peer sending one byte at a time never falls
    // silent long enough, and would otherwise hold its caller for days.
    std::chrono::milliseconds replyWindow{60000};
    Clock::time_point deadline = Clock::time_point::max();  // nothing of the exchange waits past it
    std::size_t replyCap = kReplyCap;
    bool textReply = false;  // each received chunk counts up to its first zero byte
};

enum class SendEnd { kSent, kStalled, kFailed };
enum class ReplyEnd { kClosed, kSilence, kWindow, kCap, kFailed, kNotRead };

struct HttpClientResult {
    SendEnd send = SendEnd::kFailed;
    ReplyEnd end = ReplyEnd::kNotRead;
    int error = 0;  // the system error when sending or reading failed
    std::string reply;
};

// A single page fetch: one wait that may last to the deadline, so the first silence ends the reading, and
// the reply cut at the cap.
HttpClientOptions SingleFetchOptions(HttpClientOptions::Clock::time_point deadline, std::size_t cap);

// Told after each chunk that went out: its size and the bytes that remained before it.
using SendProgress = std::function<void(std::size_t chunk, std::size_t remainingBefore)>;

// Sends the pieces in order over the connected transport (without joining them, so a large shared body
// is never copied), then reads the reply until the peer closes, falls silent, the window or deadline
// passes or the cap is reached. The reply is kept as received; DecodeHttpReply reads it.
HttpClientResult ExchangeHttp(Transport& transport, const std::vector<std::string_view>& pieces,
                              const HttpClientOptions& options, const SendProgress& progress = {});

}  // namespace nodequest
