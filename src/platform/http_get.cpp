#include "platform/http_get.h"

#include "platform/host_lookup.h"
#include "platform/http_client.h"
#include "platform/http_reply.h"
#include "platform/http_url.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<std::string> FetchHttpPage(const std::string& url, std::chrono::milliseconds limit,
                                         std::size_t cap, bool* cut) {
    const HttpClientOptions options = SingleFetchOptions(Clock::now() + limit, cap);
    const auto address = ParseHttpUrl(url);
    const auto host = address ? ResolveIpv4Host(address->host) : std::nullopt;
    const auto transport = MakeSocketTransport();
    if (!host || transport->open() != 0 || transport->connect(*host, address->port, limit) != 0) {
        return std::nullopt;
    }
    const std::string request = "GET " + address->path + " HTTP/1.0\r\nHost: " + address->host +
                                "\r\nAccept: text/html\r\nConnection: close\r\n\r\n";
    const HttpClientResult result = ExchangeHttp(*transport, {request}, options);
    if (result.end != ReplyEnd::kClosed && result.end != ReplyEnd::kCap) {
        return std::nullopt;
    }
    if (cut != nullptr) {
        *cut = result.end == ReplyEnd::kCap;
    }
    const auto reply = DecodeHttpReply(result.reply);
    if (!reply || reply->status < 200 || reply->status > 299) {
        return std::nullopt;
    }
    return reply->body;
}

}  // namespace nodequest
