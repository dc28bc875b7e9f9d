#include "platform/http_get.h"

#include "platform/host_lookup.h"
#include "platform/http_client.h"
#include "platform/http_reply.h"
#include "platform/http_url.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::string> failed(PageFetchFailure* failure, PageFetchFailure why) {
    if (failure != nullptr) {
        *failure = why;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FetchHttpPage(const std::string& url, std::chrono::milliseconds limit,
                                         std::size_t cap, bool* cut, PageFetchFailure* failure) {
    const HttpClientOptions options = SingleFetchOptions(Clock::now() + limit, cap);
    const auto address = ParseHttpUrl(url);
    if (!address) {
        return failed(failure, {PageFetchFailure::kBadAddress});
    }
    const auto host = ResolveIpv4Host(address->host);
    if (!host) {
        return failed(failure, {PageFetchFailure::kUnresolved});
    }
    const auto transport = MakeSocketTransport();
    const int opened = transport->open();
    const int connected = opened != 0 ? opened : transport->connect(*host, address->port, limit);
    if (connected != 0) {
        return failed(failure, {PageFetchFailure::kConnect, ClassifyConnectError(connected)});
    }
    const std::string request = "GET " + address->path + " HTTP/1.0\r\nHost: " + address->host +
                                "\r\nAccept: text/html\r\nConnection: close\r\n\r\n";
    const HttpClientResult result = ExchangeHttp(*transport, {request}, options);
    if (result.end != ReplyEnd::kClosed && result.end != ReplyEnd::kCap) {
        return failed(failure, {PageFetchFailure::kNoReply});
    }
    if (cut != nullptr) {
        *cut = result.end == ReplyEnd::kCap;
    }
    const auto reply = DecodeHttpReply(result.reply);
    if (!reply || reply->status < 200 || reply->status > 299) {
        return failed(failure, {PageFetchFailure::kStatus, ConnectFailure::kNone, reply ? reply->status : 0});
    }
    return reply->body;
}

}  // namespace nodequest
