#include "deviceops/snapshot_download.h"

#include <cstdio>

#include "deviceops/auth_context.h"
#include "deviceops/onvif_answer.h"
#include "platform/http_reply.h"
#include "platform/http_url.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

constexpr std::size_t kHeaderAllowance = 16 * 1024;
constexpr std::size_t kCredentialLimit = 1024;
constexpr std::size_t kShownBytes = 8;

// A reply taken apart into owned text, so it can be kept after the bytes it came in are gone.
struct GetReply {
    bool answered = false;
    int status = 0;
    std::string statusLine;
    std::string challenge;  // the WWW-Authenticate value
    std::string body;
    bool complete = true;
    bool cut = false;
    std::string error;  // why there is no reply
};

GetReply getOnce(const HttpUrl& address, std::string_view authorization, Log& log, const ExchangeForm& form) {
    const std::string request = "GET " + address.path + " HTTP/1.1\r\nHost: " + address.host + ":" +
                                std::to_string(address.port) +
                                "\r\nAccept: image/jpeg\r\nConnection: close\r\n" +
                                std::string(authorization) + (authorization.empty() ? "\r\n" : "");
    GetReply got;
    const ExchangeResult exchange =
        HttpExchange(form, address.host, std::to_string(address.port), request, {}, log);
    std::optional<HttpReply> reply = DecodeHttpReply(exchange.reply);
    if (!exchange.sent || !reply) {
        got.error = exchange.sent ? "no HTTP reply" : "no connection";
        return got;
    }
    got.answered = true;
    got.status = reply->status;
    got.statusLine =
        BoundedOnvifText(std::string(reply->header.substr(0, reply->header.find_first_of("\r\n"))));
    got.challenge = std::string(HttpHeaderValue(reply->header, "WWW-Authenticate").value_or(""));
    got.body = std::move(reply->body);
    got.complete = reply->complete;
    got.cut = exchange.reply.size() >= form.replyCap;
    return got;
}

// The Authorization line a 401's challenge asks for; empty when it asks for nothing this can answer.
std::string answerTo(const std::string& challenge, const HttpUrl& address, const OnvifSignIn& signIn) {
    if (IsDigestChallenge(challenge)) {
        return DigestAuthorizationLine("GET", address.path, signIn, challenge);
    }
    if (challenge.size() >= 5 && (challenge.substr(0, 5) == "Basic" || challenge.substr(0, 5) == "basic")) {
        return BasicAuthorizationLine(BasicCredential(signIn.user, signIn.password, kCredentialLimit));
    }
    return {};
}

// The first bytes of a body that is no JPEG, printable ones as they are.
std::string shownStart(std::string_view body) {
    std::string shown;
    for (const char byte : body.substr(0, kShownBytes)) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7f) {
            shown += byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", code);
            shown += escaped;
        }
    }
    return shown;
}

std::string jpegProblem(const GetReply& reply) {
    if (reply.cut || reply.body.size() > kSnapshotCap) {
        return "larger than " + std::to_string(kSnapshotCap / (1024 * 1024)) + " MiB";
    }
    if (!reply.complete) {
        return "cut short after " + std::to_string(reply.body.size()) + " bytes";
    }
    if (reply.body.empty()) {
        return "not a JPEG: empty";
    }
    if (reply.body.size() < 2 || static_cast<unsigned char>(reply.body[0]) != 0xFF ||
        static_cast<unsigned char>(reply.body[1]) != 0xD8) {
        return "not a JPEG: starts with " + shownStart(reply.body);
    }
    return {};
}

}  // namespace

JpegDownload DownloadJpeg(const std::string& url, const OnvifSignIn& signIn, Log& log, ExchangeForm form) {
    JpegDownload download;
    const std::optional<HttpUrl> address = ParseHttpUrl(url);
    if (!address || !ParseDottedAddress(address->host)) {
        download.error = "not an http address of an IPv4 host: " + url.substr(0, 256);
        return download;
    }
    form.textReply = false;
    form.replyCap = kSnapshotCap + kHeaderAllowance;
    GetReply got = getOnce(*address, {}, log, form);
    if (got.status == 401) {
        const std::string authorization = answerTo(got.challenge, *address, signIn);
        if (authorization.empty()) {
            download.error = "refused: " + got.statusLine + ", with no Digest or Basic challenge";
            return download;
        }
        got = getOnce(*address, authorization, log, form);
    }
    if (!got.answered) {
        download.error = got.error;
    } else if (got.status < 200 || got.status > 299) {
        download.error = (got.status == 401 ? "refused: " : "HTTP error: ") + got.statusLine;
    } else {
        download.error = jpegProblem(got);
    }
    if (download.error.empty()) {
        download.jpeg = std::move(got.body);
    }
    return download;
}

}  // namespace nodequest
