#include "deviceops/onvif_session.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "deviceops/digest_auth.h"
#include "discovery/soap_xml.h"
#include "discovery/ws_username_token.h"
#include "platform/http_reply.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

constexpr std::size_t kSoapReplyCap = 256 * 1024;
constexpr std::string_view kGetSystemDateAndTime =
    "http://www.onvif.org/ver10/device/wsdl/GetSystemDateAndTime";

// A fresh client nonce for each Digest answer, as RFC 2617 means it.
std::string randomCnonce() {
    std::random_device random;
    char text[17];
    std::snprintf(text, sizeof(text), "%08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    return text;
}

std::string headerValue(std::string_view header, std::string_view name) {
    const auto value = HttpHeaderValue(header, name);
    return value ? std::string(*value) : std::string();
}

}  // namespace

ExchangeForm OnvifSessionOptions::OnvifExchangeForm() {
    ExchangeForm form;
    form.connectAttempts = 2;
    form.connectWindow = std::chrono::milliseconds(3000);
    form.pauseAfterLastAttempt = std::chrono::milliseconds(0);
    form.replyCap = kSoapReplyCap;
    form.replyWindow = std::chrono::milliseconds(7000);  // the ceiling every device command keeps
    return form;
}

std::string SoapRequestEnvelope(std::string_view headerXml, std::string_view bodyXml) {
    std::string envelope = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"" +
                           std::string(soap_ns::kEnvelope) + "\" xmlns:tds=\"" +
                           std::string(soap_ns::kDevice) + "\" xmlns:tt=\"" + std::string(soap_ns::kSchema) +
                           "\">";
    if (!headerXml.empty()) {
        envelope.append("<s:Header>").append(headerXml).append("</s:Header>");
    }
    envelope.append("<s:Body>").append(bodyXml).append("</s:Body></s:Envelope>");
    return envelope;
}

bool IsRefusal(const SoapCallResult& result) {
    if (result.status == 401 || result.status == 403) {
        return true;
    }
    const SoapDocument document = ParseSoap(result.body);
    const pugi::xml_node fault = ChildElement(document.body(), soap_ns::kEnvelope, "Fault");
    if (!fault) {
        return false;
    }
    const std::string subcode =
        ChildText(DescendantElement(fault, soap_ns::kEnvelope, "Subcode"), soap_ns::kEnvelope, "Value");
    const std::string local = subcode.substr(subcode.find(':') + 1);  // npos + 1 keeps it whole
    return local == "NotAuthorized" || local == "FailedAuthentication";
}

OnvifSession::OnvifSession(std::string serviceUrl, OnvifSignIn signIn, Log& log, OnvifSessionOptions options)
    : m_url(std::move(serviceUrl)),
      m_address(ParseHttpUrl(m_url)),
      m_signIn(std::move(signIn)),
      m_log(log),
      m_options(std::move(options)) {}

OnvifReply<CameraClock> OnvifSession::readClock() {
    const SoapCallResult result =
        post(kGetSystemDateAndTime, SoapRequestEnvelope({}, "<tds:GetSystemDateAndTime/>"), {});
    OnvifReply<CameraClock> reply;
    if (!result.sent) {
        reply.error = result.error;
        return reply;
    }
    reply = ParseSystemDateAndTime(result.body);
    if (reply.value) {
        m_offset = reply.value->utc - m_options.utcNow();
    }
    return reply;
}

void OnvifSession::useService(std::string serviceUrl) {
    m_url = std::move(serviceUrl);
    m_address = ParseHttpUrl(m_url);
}

SoapCallResult OnvifSession::call(std::string_view action, std::string_view bodyXml) {
    if (m_refused) {
        SoapCallResult skipped;
        skipped.error = "not tried: the device refused these credentials earlier in this run";
        return skipped;
    }
    const std::int64_t deviceNow = m_options.utcNow() + m_offset.value_or(0);
    const UsernameToken token = MakeUsernameToken(m_signIn.user, m_signIn.password, deviceNow);
    SoapCallResult result = post(action, SoapRequestEnvelope(SecurityHeaderXml(token), bodyXml), {});
    if (result.sent && result.status == 401 && IsDigestChallenge(m_lastChallenge)) {
        result = post(action, SoapRequestEnvelope({}, bodyXml),
                      DigestAuthorizationLine("POST", m_address->path, m_signIn, m_lastChallenge));
    }
    m_refused = result.sent && IsRefusal(result);
    return result;
}

SoapCallResult OnvifSession::post(std::string_view action, std::string_view envelope,
                                  std::string_view authorization) {
    SoapCallResult result;
    if (!m_address || !ParseDottedAddress(m_address->host)) {
        result.error = "not an http address of an IPv4 host: " + m_url;
        return result;
    }
    const std::string request =
        "POST " + m_address->path + " HTTP/1.1\r\nHost: " + m_address->host + ":" +
        std::to_string(m_address->port) + "\r\nContent-Type: application/soap+xml; charset=utf-8; action=\"" +
        std::string(action) + "\"\r\nContent-Length: " + std::to_string(envelope.size()) +
        "\r\nConnection: close\r\n" + std::string(authorization) + (authorization.empty() ? "\r\n" : "");
    const ExchangeResult exchange = HttpExchange(m_options.form, m_address->host,
                                                 std::to_string(m_address->port), request, envelope, m_log);
    const auto reply = DecodeHttpReply(exchange.reply);
    if (!exchange.sent || !reply) {
        result.error = exchange.sent ? "no HTTP reply" : "no connection";
        return result;
    }
    result.sent = true;
    m_answered = true;
    result.status = reply->status;
    result.body = reply->body;
    m_lastChallenge = headerValue(reply->header, "WWW-Authenticate");
    return result;
}

bool IsDigestChallenge(std::string_view challenge) {
    return challenge.size() > 7 &&
           (challenge.substr(0, 7) == "Digest " || challenge.substr(0, 7) == "digest ");
}

std::string DigestAuthorizationLine(std::string_view method, std::string_view path, const OnvifSignIn& signIn,
                                    const std::string& challengeHeader) {
    const std::string challenge = "WWW-Authenticate: " + challengeHeader;
    const auto value = [&](std::string_view key) {
        return DigestChallengeValue(challenge, key, ChallengeReading::CgiHeader);
    };
    const std::string qop = std::string(FirstOfferedQop(value("qop=")));
    const std::string cnonce = randomCnonce();
    const DigestLine line = BuildDigestLine({.method = method,
                                             .uri = path,
                                             .username = signIn.user,
                                             .password = signIn.password,
                                             .realm = value("realm="),
                                             .nonce = value("nonce="),
                                             .qop = qop,
                                             .opaque = value("opaque="),
                                             .cnonce = cnonce,
                                             .nonceCount = kFirstNonceCount},
                                            DigestLineForm::Rfc2617);
    // The line ends with the blank line of the header block.
    return line.text;
}

}  // namespace nodequest
