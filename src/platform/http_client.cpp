#include "platform/http_client.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace nodequest {
namespace {

using Clock = HttpClientOptions::Clock;
constexpr std::size_t kSendChunk = 1024;
constexpr std::size_t kReceiveChunk = 65536;

// The wait, shortened so that it ends by `end`; rounded up, so a wait before `end` never comes back at once
// and counts as silence.
std::chrono::milliseconds waitUntil(std::chrono::milliseconds wait, Clock::time_point end) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    return std::max(std::min(left, wait), std::chrono::milliseconds(0));
}

Clock::time_point windowEnd(const HttpClientOptions& options) {
    const auto now = Clock::now();
    return options.deadline - now > options.replyWindow ? now + options.replyWindow : options.deadline;
}

// Gathers the next chunk of at most kSendChunk bytes across the pieces into `chunk`.
std::size_t nextChunk(const std::vector<std::string_view>& pieces, std::size_t piece, std::size_t offset,
                      char* chunk) {
    std::size_t filled = 0;
    for (; piece < pieces.size() && filled < kSendChunk; ++piece, offset = 0) {
        const std::size_t take = std::min(pieces[piece].size() - offset, kSendChunk - filled);
        if (take > 0) {  // an empty piece (no body) may carry no data pointer at all
            std::memcpy(chunk + filled, pieces[piece].data() + offset, take);
            filled += take;
        }
    }
    return filled;
}

SendEnd sendPieces(Transport& transport, const std::vector<std::string_view>& pieces,
                   const HttpClientOptions& options, const SendProgress& progress, int& error) {
    std::size_t remaining = 0;
    for (const std::string_view piece : pieces) {
        remaining += piece.size();
    }
    std::size_t piece = 0;
    std::size_t offset = 0;
    char chunk[kSendChunk];
    int waits = 0;
    while (remaining > 0) {
        if (!transport.waitWritable(waitUntil(options.wait, options.deadline))) {
            if (++waits > options.sendWaitLimit || Clock::now() >= options.deadline) {
                return SendEnd::kStalled;
            }
            continue;
        }
        const std::size_t size = nextChunk(pieces, piece, offset, chunk);
        const long sent = transport.send(chunk, size);
        if (sent == Transport::kWouldBlock) {
            continue;
        }
        if (sent < 1) {
            error = transport.lastError();
            return SendEnd::kFailed;
        }
        if (progress) {
            progress(static_cast<std::size_t>(sent), remaining);
        }
        remaining -= static_cast<std::size_t>(sent);
        for (offset += static_cast<std::size_t>(sent);
             piece < pieces.size() && offset >= pieces[piece].size();) {
            offset -= pieces[piece++].size();
        }
        waits = 0;
    }
    return SendEnd::kSent;
}

ReplyEnd receiveReply(Transport& transport, const HttpClientOptions& options, std::string& reply,
                      int& error) {
    const std::unique_ptr<char[]> chunk(new char[kReceiveChunk]);  // no need to clear what recv fills
    int silentWaits = 0;
    const auto end = windowEnd(options);
    while (true) {
        if (Clock::now() >= end) {
            return ReplyEnd::kWindow;
        }
        if (!transport.waitReadable(waitUntil(options.wait, end))) {
            if (++silentWaits >= options.silentWaitLimit) {
                return ReplyEnd::kSilence;
            }
            continue;
        }
        const long received = transport.receive(chunk.get(), kReceiveChunk);
        if (received == Transport::kWouldBlock) {
            continue;
        }
        if (received <= 0) {
            error = received == 0 ? 0 : transport.lastError();
            return received == 0 ? ReplyEnd::kClosed : ReplyEnd::kFailed;
        }
        const std::size_t count = static_cast<std::size_t>(received);
        reply.append(chunk.get(), options.textReply ? strnlen(chunk.get(), count) : count);
        if (reply.size() >= options.replyCap) {
            reply.resize(options.replyCap);
            return ReplyEnd::kCap;
        }
        silentWaits = 0;
    }
}

}  // namespace

HttpClientOptions SingleFetchOptions(HttpClientOptions::Clock::time_point deadline, std::size_t cap) {
    HttpClientOptions options;
    options.deadline = deadline;
    options.wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HttpClientOptions::Clock::now());
    options.sendWaitLimit = 0;
    options.silentWaitLimit = 1;
    options.replyWindow = options.wait;
    options.replyCap = cap;
    return options;
}

HttpClientResult ExchangeHttp(Transport& transport, const std::vector<std::string_view>& pieces,
                              const HttpClientOptions& options, const SendProgress& progress) {
    HttpClientResult result;
    result.send = sendPieces(transport, pieces, options, progress, result.error);
    if (result.send == SendEnd::kSent) {
        result.end = receiveReply(transport, options, result.reply, result.error);
    }
    return result;
}

}  // namespace nodequest
