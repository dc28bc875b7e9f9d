#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "deviceops/http_exchange.h"
#include "deviceops/onvif_replies.h"
#include "discovery/ws_username_token.h"
#include "platform/http_url.h"
#include "platform/log.h"

namespace nodequest {

struct OnvifSignIn {
    std::string user;
    std::string password;
};

struct OnvifSessionOptions {
    ExchangeForm form = OnvifExchangeForm();
    // This computer's UTC time in seconds; tests move it.
    std::function<std::int64_t()> utcNow = SystemUtcSeconds;

    static ExchangeForm OnvifExchangeForm();
};

// What one SOAP call got back.
struct SoapCallResult {
    bool sent = false;  // the request went out and an HTTP reply came back
    int status = 0;
    std::string body;
    std::string error;  // why there is no usable reply
};

// The calls of one run to one device's service. Signs with a UsernameToken dated by the device's own
// clock (read first, without credentials, since devices refuse a token outside a window of a few
// seconds around their time) and answers an HTTP Digest challenge instead when the device asks for it.
// Devices lock an account after a few failed sign-ins: once the credentials are refused, no further
// signed call of the run is sent.
class OnvifSession {
  public:
    OnvifSession(std::string serviceUrl, OnvifSignIn signIn, Log& log, OnvifSessionOptions options = {});

    // GetSystemDateAndTime without credentials; on success the offset is kept for signing.
    OnvifReply<CameraClock> readClock();
    // The device's clock minus this computer's, once read.
    std::optional<std::int64_t> clockOffset() const { return m_offset; }

    // Sends the later calls of the run to another service of the device (its media service), keeping the
    // clock offset and a refusal.
    void useService(std::string serviceUrl);

    // One signed call of `action` (the operation's full URI) with `bodyXml` inside the SOAP Body.
    SoapCallResult call(std::string_view action, std::string_view bodyXml);
    bool refused() const { return m_refused; }
    // Whether any request of the session got an HTTP reply: a device that never did is not there.
    bool answered() const { return m_answered; }
    // This computer's UTC time, as the session reads it.
    std::int64_t computerUtc() const { return m_options.utcNow(); }

  private:
    SoapCallResult post(std::string_view action, std::string_view envelope, std::string_view authorization);

    std::string m_url;
    std::optional<HttpUrl> m_address;
    OnvifSignIn m_signIn;
    Log& m_log;
    OnvifSessionOptions m_options;
    std::optional<std::int64_t> m_offset;
    std::string m_lastChallenge;  // the WWW-Authenticate value of the last reply
    bool m_refused = false;
    bool m_answered = false;
};

// The SOAP 1.2 envelope of a request: an optional header element, then the body's content.
std::string SoapRequestEnvelope(std::string_view headerXml, std::string_view bodyXml);

// Whether a reply says the credentials were refused: HTTP 401 or 403, or a SOAP fault whose subcode is
// NotAuthorized or FailedAuthentication (the codes ONVIF and WS-Security give).
bool IsRefusal(const SoapCallResult& result);

// Whether a WWW-Authenticate value asks for HTTP Digest.
bool IsDigestChallenge(std::string_view challenge);
// The Authorization line answering that challenge for a request of `method` and `path`, as other makers'
// devices take it (RFC 2617), with the blank line that ends the header block.
std::string DigestAuthorizationLine(std::string_view method, std::string_view path, const OnvifSignIn& signIn,
                                    const std::string& challengeHeader);

}  // namespace nodequest
