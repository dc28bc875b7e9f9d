#include "discovery/http_description_fetcher.h"

#include "platform/http_client.h"
#include "platform/http_reply.h"
#include "platform/http_url.h"
#include "platform/ipv4.h"
#include "platform/socket_handle.h"

namespace nodequest {
namespace {

constexpr std::size_t kHeaderAllowance = 16 * 1024;

FetchResult failure(std::string why) {
    return FetchResult{false, {}, std::move(why)};
}

std::string whyNotRead(const HttpClientResult& result) {
    switch (result.end) {
        case ReplyEnd::kCap:
            return "reply too large";
        case ReplyEnd::kFailed:
            return std::string("recv: ") + SocketErrorText(result.error);
        default:
            return "no complete reply in time";
    }
}

}  // namespace

FetchResult HttpDescriptionFetcher::fetch(const std::string& url, Deadline deadline) {
    const std::optional<HttpUrl> target = ParseHttpUrl(url);
    const std::optional<std::uint32_t> address = target ? ParseDottedAddress(target->host) : std::nullopt;
    if (!address) {
        return failure("not an http address of an IPv4 host");
    }
    const auto transport = MakeSocketTransport();
    if (transport->open() != 0) {
        return failure(std::string("socket: ") + SocketErrorText(transport->lastError()));
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Deadline::clock::now());
    if (left.count() <= 0 || transport->connect(*address, target->port, left) != 0) {
        return failure("no connection");
    }
    const std::string request = "GET " + target->path + " HTTP/1.1\r\nHost: " + target->host + ":" +
                                std::to_string(target->port) + "\r\nConnection: close\r\n\r\n";
    const HttpClientResult result =
        ExchangeHttp(*transport, {request}, SingleFetchOptions(deadline, m_maxBytes + kHeaderAllowance + 1));
    if (result.send != SendEnd::kSent) {
        return failure("request not sent");
    }
    if (result.end != ReplyEnd::kClosed) {
        return failure(whyNotRead(result));
    }
    std::optional<HttpReply> reply = DecodeHttpReply(result.reply);
    if (!reply || reply->status != 200 || !reply->complete) {
        return failure("not a complete 200 reply");
    }
    if (reply->body.size() > m_maxBytes) {
        return failure("reply too large");
    }
    return FetchResult{true, std::move(reply->body), {}};
}

}  // namespace nodequest
