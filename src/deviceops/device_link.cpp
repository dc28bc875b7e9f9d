#include "deviceops/device_link.h"

#include "deviceops/auth_context.h"
#include "platform/text_compare.h"

namespace nodequest {
namespace {

constexpr std::size_t kWorkerCredentialLimit = 93;  // what a 128-byte Base64 buffer holds

}  // namespace

std::string DigestAddress(const DeviceLink& link, std::string_view path) {
    return link.ip + ":" + link.port + std::string(path);
}

ExchangeResult ExchangeRequest(const DeviceLink& link, RequestFamily family, std::string_view requestLine,
                               std::string_view authorizationLine) {
    const std::string request = ComposeRequest(family, requestLine, link.ip, authorizationLine);
    return HttpExchange(link.form, link.ip, link.port, request, {}, *link.log);
}

bool AsksForDigest(std::string_view reply) {
    return FindNoCase(reply, "401 Unauthorized") != std::string_view::npos &&
           reply.find("Digest") != std::string_view::npos;
}

std::string DigestLineFor(const DeviceLink& link, std::string_view challengeReply,
                          std::string_view deviceAddress) {
    AuthContext context = MakeAuthContext(kSchemeDigest, link.username, link.password);
    ParseDigestChallenge(challengeReply, context, *link.log);
    return BuildAuthorizationHeader("GET", deviceAddress, &context);
}

ExchangeResult ExchangeWithDigestRetry(const DeviceLink& link, RequestFamily firstFamily,
                                       std::string_view requestLine, std::string_view firstAuthorization,
                                       std::string_view digestAddress, std::string* digestLine) {
    ExchangeResult first = ExchangeRequest(link, firstFamily, requestLine, firstAuthorization);
    if (!AsksForDigest(first.reply)) {
        return first;
    }
    const std::string line = DigestLineFor(link, first.reply, digestAddress);
    if (digestLine != nullptr) {
        *digestLine = line;
    }
    return ExchangeRequest(link, RequestFamily::ImageAccept, requestLine, line);
}

ExchangeResult GetExchangeWithBasicThenDigest(const DeviceLink& link, std::string_view path) {
    return ExchangeWithDigestRetry(link, RequestFamily::ImageAccept, GetRequestLine(path),
                                   WorkerBasicLine(link), DigestAddress(link, path));
}

std::string GetWithBasicThenDigest(const DeviceLink& link, std::string_view path) {
    return GetExchangeWithBasicThenDigest(link, path).reply;
}

std::string WorkerBasicLine(const DeviceLink& link) {
    return BasicAuthorizationLine(BasicCredential(link.username, link.password, kWorkerCredentialLimit));
}

}  // namespace nodequest
