/*
 * Simulates one ONVIF camera's HTTP endpoint on a single listening socket, served by one
 * background thread. start binds and spawns run, which takes one connection at a time, reads a
 * whole request and hands it to answer. answer routes by the request line and the SOAP operation
 * to the handlers. Signed handlers go through signedIn, which shares the failure count and the
 * lockout with the snapshot page and uses the Digest nonces that newChallenge stores under
 * m_mutex. The clock is a base value plus the real time it was set at, guarded by m_clockMutex;
 * the accounts are guarded by m_accountsMutex. These locks let the public getters run on other
 * threads while the service serves.
 */
#include "sim/onvif_device_service.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/base64.h"
#include "common/markup_text.h"
#include "discovery/onvif_date_time.h"
#include "discovery/soap_xml.h"
#include "discovery/ws_username_token.h"
#include "platform/connection_io.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/socket_wait.h"
#include "sim/cgi_auth.h"
#include "sim/onvif_clock_request.h"
#include "sim/onvif_media_answers.h"
#include "sim/onvif_user_request.h"
#include "sim/tcp_listener.h"

namespace nodequest::sim {
namespace {

// How long run waits for a connection before it checks m_stopping again, which bounds how late
// stop takes effect.
constexpr std::chrono::milliseconds kServeWait{100};
// Limits on reading one request. A request still incomplete at 2 seconds or 64 KiB gets no answer.
constexpr std::chrono::milliseconds kRequestWait{2000};
constexpr std::size_t kRequestCap = 64 * 1024;
constexpr const char* kServicePath = "/onvif/device_service";
constexpr const char* kMediaPath = "/onvif/media_service";
constexpr const char* kSnapshotPath = "/onvif/snapshot.jpg";

// A request is complete once the blank line after the headers has arrived and the body holds
// Content-Length bytes. A missing or non-numeric length parses as 0, so a request without a body
// is complete at the blank line. For example, headers ending at offset 96 with length 300 need 96
// + 4 + 300 = 400 bytes.
bool requestComplete(const std::string& request) {
    const std::size_t headerEnd = request.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        return false;
    }
    const std::size_t length = std::strtoull(HeaderValue(request, "Content-Length").c_str(), nullptr, 10);
    return request.size() >= headerEnd + 4 + length;
}

// extraHeaders must be whole header lines ending in CRLF, since they sit between Content-Type and
// Content-Length.
std::string httpAnswer(const char* status, const std::string& body, const std::string& extraHeaders = {}) {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: application/soap+xml; charset=utf-8\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

std::string soapEnvelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"" +
           std::string(soap_ns::kEnvelope) + "\" xmlns:tds=\"" + std::string(soap_ns::kDevice) +
           "\" xmlns:tt=\"" + std::string(soap_ns::kSchema) +
           "\" xmlns:ter=\"http://www.onvif.org/ver10/error\"><env:Body>" + body +
           "</env:Body></env:Envelope>";
}

// Builds a SOAP 1.2 fault with the generic code and an ONVIF subcode under the ter prefix that
// soapEnvelope declares. The text is escaped but the subcode is not. The fault is always sent as
// 400.
std::string soapFault(const char* code, const std::string& subcode, const std::string& text) {
    return httpAnswer(
        "400 Bad Request",
        soapEnvelope("<env:Fault><env:Code><env:Value>env:" + std::string(code) +
                     "</env:Value><env:Subcode><env:Value>ter:" + subcode +
                     "</env:Value></env:Subcode></env:Code><env:Reason><env:Text xml:lang=\"en\">" +
                     EscapeMarkup(text) + "</env:Text></env:Reason></env:Fault>"));
}

std::string notAuthorized() {
    return soapFault("Sender", "NotAuthorized", "Sender not Authorized");
}

std::string actionNotSupported() {
    return soapFault("Receiver", "ActionNotSupported", "Optional Action Not Implemented");
}

// A signed request that did not sign in: the Digest challenge when there is one, else the fault.
std::string refusal(const std::string& challenge) {
    return challenge.empty() ? notAuthorized() : httpAnswer("401 Unauthorized", "", challenge);
}

// How the camera checks a sign-in outside WS-Security: Digest when it is Digest only, else Basic, as its web
// pages do.
CgiDeviceConfig httpSignIn(const std::string& user, const std::string& password, bool digestOnly) {
    CgiDeviceConfig config;
    config.username = user;
    config.password = password;
    config.realm = "ONVIF camera";
    config.qop = "auth";
    config.auth = digestOnly ? CgiAuthMode::Digest : CgiAuthMode::Basic;
    return config;
}

// rfind starting at position 0 can only match at the start of the text.
bool startsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The path of the request line, where a Digest line's uri must point.
std::string pathOf(const std::string& request) {
    // For example, "POST /onvif/device_service HTTP/1.1" gives start 5 and returns
    // "/onvif/device_service".
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

std::string requestBody(const std::string& request) {
    const std::size_t headerEnd = request.find("\r\n\r\n");
    return headerEnd == std::string::npos ? std::string() : request.substr(headerEnd + 4);
}

std::string xmlElement(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + EscapeMarkup(value) + "</" + name + ">";
}

// The account a Digest Authorization value names, "" when it is not one.
std::string digestUser(std::string_view authorization) {
    // A Basic or WS-Security value yields "", which names no account.
    constexpr std::string_view kScheme = "Digest ";
    if (authorization.substr(0, kScheme.size()) != kScheme) {
        return "";
    }
    return ParseDigestParameters(authorization.substr(kScheme.size()))["username"];
}

// The camera's time at a real time: drifting from where it was last set, or the real time while an NTP
// server keeps it.
std::int64_t clockTimeAt(const OnvifDeviceService::ClockState& clock, int driftPpm, std::int64_t real) {
    // Only NTP with a named server follows the real time; NTP with no server drifts like Manual.
    if (clock.ntp && !clock.ntpServer.empty()) {
        return real;
    }
    const std::int64_t elapsed = real - clock.setAt;
    // Drift is integer parts per million of the elapsed real seconds, truncated toward zero. For
    // example, 86400 seconds at 50 ppm give 86400 + 4 seconds (4.32 truncated). A negative
    // driftPpm makes the camera run slow.
    return clock.base + elapsed + elapsed * driftPpm / 1'000'000;
}

}  // namespace

// An empty realUtc falls back to the system clock. The camera starts at real time plus
// clockOffsetSeconds, in Manual mode with its configured zone, and its only account is the
// configured user as Administrator.
OnvifDeviceService::OnvifDeviceService(OnvifSimCamera camera, UtcClock realUtc)
    : m_camera(std::move(camera)), m_realUtc(realUtc ? std::move(realUtc) : UtcClock(SystemUtcSeconds)) {
    m_clock.setAt = m_realUtc();
    m_clock.base = m_clock.setAt + m_camera.clockOffsetSeconds;
    m_clock.timeZone = m_camera.timeZone;
    m_accounts[m_camera.user] = {m_camera.password, "Administrator"};
}

OnvifDeviceService::~OnvifDeviceService() {
    stop();
}

bool OnvifDeviceService::start() {
    const std::optional<std::uint32_t> own = ParseDottedAddress(m_camera.address);
    if (!own) {
        return false;
    }
    // With httpPort 0 the bind takes any free port, and LocalPort then reads the port actually
    // bound, for port() and serviceUrl.
    m_listener = BindSocket(kStreamSocket, *own, m_camera.httpPort);
    if (!m_listener.valid() || !StartListening(m_listener, 16)) {
        m_listener.close();
        return false;
    }
    m_port = LocalPort(m_listener);
    // m_stopping is cleared before the thread starts, so run does not exit at once after an
    // earlier stop.
    m_stopping = false;
    m_thread = std::thread(&OnvifDeviceService::run, this);
    return true;
}

void OnvifDeviceService::stop() {
    StopServing(m_stopping, m_thread, m_listener);
}

std::string OnvifDeviceService::serviceUrl() const {
    return "http://" + m_camera.address + ":" + std::to_string(m_port) + kServicePath;
}

bool OnvifDeviceService::locked() const {
    // A lockAfterFailures of 0 or less never locks. With 3, the third failed sign-in locks the
    // camera; every later sign-in is then refused without being counted.
    return m_camera.lockAfterFailures > 0 && m_failures.load() >= m_camera.lockAfterFailures;
}

void OnvifDeviceService::run() {
    while (!m_stopping) {
        SocketWait entries[1] = {{m_listener.fd()}};
        // Connections are served one after another on this thread, so a slow client delays the
        // next.
        if (WaitForSockets(entries, kServeWait) > 0 && entries[0].readable) {
            serveConnection();
        }
    }
}

void OnvifDeviceService::serveConnection() {
    SocketHandle connection = AcceptConnection(m_listener.fd());
    if (!connection.valid()) {
        return;
    }
    // Bounds how long sending the answer may block on a client that stops reading.
    LimitSendWait(connection.fd(), std::chrono::seconds(1));
    const std::string request = ReadRequest(connection.fd(), kRequestWait, kRequestCap, requestComplete);
    // A request cut off by the time or size limit is dropped with no answer.
    if (requestComplete(request)) {
        SendAll(connection.fd(), answer(request));
    }
}

std::int64_t OnvifDeviceService::cameraNow() const {
    const std::int64_t real = m_realUtc();
    std::lock_guard lock(m_clockMutex);
    return clockTimeAt(m_clock, m_camera.clockDriftPpm, real);
}

std::optional<std::string> OnvifDeviceService::password(const std::string& user) const {
    std::lock_guard lock(m_accountsMutex);
    const auto found = m_accounts.find(user);
    return found == m_accounts.end() ? std::nullopt : std::optional<std::string>(found->second.password);
}

OnvifDeviceService::ClockState OnvifDeviceService::clock() const {
    std::lock_guard lock(m_clockMutex);
    return m_clock;
}

std::string OnvifDeviceService::serviceRoot() const {
    return "http://" + m_camera.address + ":" + std::to_string(m_port);
}

std::string OnvifDeviceService::answer(const std::string& request) {
    // The trailing space in each prefix keeps a longer path with the same start from matching.
    // Only a GET of the snapshot and a POST to the two service paths are served.
    if (startsWith(request, std::string("GET ") + kSnapshotPath + " ")) {
        return snapshot(request);
    }
    const bool media = startsWith(request, std::string("POST ") + kMediaPath + " ");
    if (!media && !startsWith(request, std::string("POST ") + kServicePath + " ")) {
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    const SoapDocument document = ParseSoap(requestBody(request));
    const pugi::xml_node operation = document.body().first_child();
    // The operation is the Body's first child and must be in the namespace of the service its path
    // names. For example, a device operation posted to the media path gets ActionNotSupported.
    if (!operation || NamespaceOf(operation) != (media ? soap_ns::kMedia : soap_ns::kDevice)) {
        return actionNotSupported();
    }
    const std::string name(LocalNameOf(operation));
    if (media) {
        return mediaAnswer(request, name, operation);
    }
    // Devices answer these two before any sign-in: a client learns from them where to sign in.
    if (name == "GetCapabilities" && !m_camera.dropsCapabilities) {
        return httpAnswer("200 OK", soapEnvelope(CapabilitiesAnswer(serviceRoot())));
    }
    if (name == "GetServices") {
        return httpAnswer("200 OK", soapEnvelope(ServicesAnswer(serviceRoot())));
    }
    // Also answered unsigned: tokenAccepted judges Created against this clock, so a client can
    // read it before signing.
    if (name == "GetSystemDateAndTime") {
        return cameraTimeReply();
    }
    if (name == "GetDeviceInformation") {
        return deviceInformation(request);
    }
    if (name == "SetSystemDateAndTime") {
        return setDateAndTime(request, operation);
    }
    if (name == "SetNTP") {
        return setNtp(request, operation);
    }
    if (name == "GetUsers") {
        return users(request);
    }
    if (name == "SetUser") {
        return setUser(request, operation);
    }
    // GetCapabilities also ends here when dropsCapabilities is set.
    return actionNotSupported();
}

std::string OnvifDeviceService::cameraTimeReply() const {
    const std::int64_t now = cameraNow();
    const ClockState state = clock();
    return httpAnswer(
        "200 OK",
        soapEnvelope("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>" +
                     xmlElement("tt:DateTimeType", state.ntp ? "NTP" : "Manual") +
                     xmlElement("tt:DaylightSavings", state.daylightSavings ? "true" : "false") +
                     "<tt:TimeZone>" + xmlElement("tt:TZ", state.timeZone) +
                     "</tt:TimeZone><tt:UTCDateTime>" + OnvifDateTimeXml(now) +
                     "</tt:UTCDateTime></tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>"));
}

std::string OnvifDeviceService::newChallenge(const CgiDeviceConfig& config) {
    std::lock_guard lock(m_mutex);
    // Nonces run "onvif1", "onvif2" and so on, and every one stays in m_nonces. digestAccepted
    // accepts any nonce found in that set.
    const std::string nonce = "onvif" + std::to_string(++m_nonceCounter);
    m_nonces.insert(nonce);
    return ChallengeLine(config, nonce, config.qop);
}

bool OnvifDeviceService::digestAccepted(const std::string& request, const CgiDeviceConfig& config,
                                        std::string_view method, std::string_view path) {
    std::lock_guard lock(m_mutex);
    // The lambda runs while m_mutex is held, so it reads m_nonces without another lock.
    return DigestAccepted(HeaderValue(request, "Authorization"), config, method, path,
                          [&](const std::string& nonce) { return m_nonces.count(nonce) > 0; });
}

bool OnvifDeviceService::signedIn(const std::string& request, std::string& challenge) {
    // Counted on every call, whatever the outcome, including challenges and refusals while locked.
    ++m_signedRequests;
    const std::string authorization = HeaderValue(request, "Authorization");
    const std::string user = digestUser(authorization);
    // Uses the named user's current password, or "" for an unknown user. For an unknown user, the
    // has_value check below makes the Digest sign-in fail.
    const CgiDeviceConfig digest = httpSignIn(user, password(user).value_or(""), m_camera.digestOnly);
    if (m_camera.digestOnly && authorization.empty()) {
        // Not a sign-in yet: the challenge asks for one.
        challenge = newChallenge(digest);
        return false;
    }
    bool accepted = false;
    // While locked nothing is checked and nothing is counted, so failedSignIns stops growing at
    // the lock.
    if (!locked()) {
        if (m_camera.digestOnly) {
            accepted = password(user).has_value() && digestAccepted(request, digest, "POST", pathOf(request));
        } else {
            // Without digestOnly, only a UsernameToken in the body counts. An HTTP Authorization
            // header is not read, and a request with no token counts as a failure.
            accepted = tokenAccepted(requestBody(request));
        }
        if (!accepted) {
            ++m_failures;
        }
    }
    return accepted;
}

std::string OnvifDeviceService::mediaAnswer(const std::string& request, const std::string& name,
                                            const pugi::xml_node& operation) {
    // Other media operations are refused before sign-in, so they count neither as signed requests
    // nor as failures.
    if (name != "GetProfiles" && name != "GetSnapshotUri") {
        return actionNotSupported();
    }
    std::string challenge;
    if (!signedIn(request, challenge)) {
        return refusal(challenge);
    }
    if (name == "GetProfiles") {
        return httpAnswer("200 OK", soapEnvelope(ProfilesAnswer()));
    }
    // The single simulated profile is the only token accepted.
    if (ChildText(operation, soap_ns::kMedia, "ProfileToken") != kSimProfileToken) {
        return soapFault("Sender", "NoProfile", "The requested profile token does not exist");
    }
    // A configured snapshotUri is answered as given; otherwise the URI points at this service's
    // own snapshot path.
    const std::string uri =
        m_camera.snapshotUri.empty() ? serviceRoot() + kSnapshotPath : m_camera.snapshotUri;
    return httpAnswer("200 OK", soapEnvelope(SnapshotUriAnswer(uri)));
}

std::string OnvifDeviceService::snapshot(const std::string& request) {
    // The camera's own account, with the password it has now.
    const CgiDeviceConfig web =
        httpSignIn(m_camera.user, password(m_camera.user).value_or(""), m_camera.digestOnly);
    const std::string authorization = HeaderValue(request, "Authorization");
    bool accepted = false;
    // A GET without Authorization only gets a challenge and is not counted. While locked, every
    // request gets the challenge, even one with the right password.
    if (!authorization.empty() && !locked()) {
        accepted = m_camera.digestOnly ? digestAccepted(request, web, "GET", kSnapshotPath)
                                       : BasicAccepted(authorization, web);
        if (!accepted) {
            ++m_failures;
        }
    }
    if (!accepted) {
        // Each refusal carries a new challenge, whose nonce newChallenge stores.
        return "HTTP/1.1 401 Unauthorized\r\n" + newChallenge(web) +
               "Content-Length: 0\r\nConnection: close\r\n\r\n";
    }
    return SnapshotReply(m_camera);
}

std::string OnvifDeviceService::deviceInformation(const std::string& request) {
    std::string challenge;
    if (!signedIn(request, challenge)) {
        return refusal(challenge);
    }
    return httpAnswer(
        "200 OK",
        soapEnvelope(
            "<tds:GetDeviceInformationResponse>" + xmlElement("tds:Manufacturer", m_camera.manufacturer) +
            xmlElement("tds:Model", m_camera.model) + xmlElement("tds:FirmwareVersion", m_camera.firmware) +
            xmlElement("tds:SerialNumber", m_camera.serial) +
            xmlElement("tds:HardwareId", m_camera.hardwareId) + "</tds:GetDeviceInformationResponse>"));
}

std::string OnvifDeviceService::setDateAndTime(const std::string& request, const pugi::xml_node& operation) {
    std::string challenge;
    if (!signedIn(request, challenge)) {
        return refusal(challenge);
    }
    RequestFault fault;
    const std::optional<ClockSetRequest> wanted = ReadClockSetRequest(operation, fault);
    if (!wanted) {
        return soapFault("Sender", fault.subcode, fault.text);
    }
    // With ignoresTimeSet the camera answers success but leaves its clock as it was.
    if (!m_camera.ignoresTimeSet) {
        const std::int64_t real = m_realUtc();
        std::lock_guard lock(m_clockMutex);
        // The clock runs on from where it stands unless a time is given.
        m_clock.base =
            wanted->utc && !wanted->ntp ? *wanted->utc : clockTimeAt(m_clock, m_camera.clockDriftPpm, real);
        // Resetting setAt folds the drift gathered so far into base and counts new drift from
        // zero.
        m_clock.setAt = real;
        m_clock.ntp = wanted->ntp;
        m_clock.daylightSavings = wanted->daylightSavings;
        // The zone changes only when the request had a TimeZone element.
        m_clock.timeZone = wanted->timeZone.value_or(m_clock.timeZone);
    }
    return httpAnswer("200 OK", soapEnvelope("<tds:SetSystemDateAndTimeResponse/>"));
}

std::string OnvifDeviceService::setNtp(const std::string& request, const pugi::xml_node& operation) {
    std::string challenge;
    if (!signedIn(request, challenge)) {
        return refusal(challenge);
    }
    RequestFault fault;
    const std::optional<std::string> server = ReadNtpRequest(operation, fault);
    if (!server) {
        return soapFault("Sender", fault.subcode, fault.text);
    }
    std::lock_guard lock(m_clockMutex);
    // An empty server, from FromDHCP, leaves an NTP camera drifting, since clockTimeAt follows
    // real time only with a named server. Only SetSystemDateAndTime switches the mode.
    m_clock.ntpServer = *server;
    return httpAnswer("200 OK", soapEnvelope("<tds:SetNTPResponse/>"));
}

std::string OnvifDeviceService::users(const std::string& request) {
    std::string challenge;
    if (!signedIn(request, challenge)) {
        return refusal(challenge);
    }
    std::string list;
    {
        std::lock_guard lock(m_accountsMutex);
        // The accounts come out in name order, as std::map keeps them.
        for (const auto& [name, account] : m_accounts) {
            list += "<tds:User>" + xmlElement("tt:Username", name) +
                    xmlElement("tt:UserLevel", account.level) + "</tds:User>";
        }
    }
    return httpAnswer("200 OK", soapEnvelope("<tds:GetUsersResponse>" + list + "</tds:GetUsersResponse>"));
}

// Every account of the request changes, or none does.
std::string OnvifDeviceService::setUser(const std::string& request, const pugi::xml_node& operation) {
    std::string challenge;
    if (!signedIn(request, challenge)) {
        return refusal(challenge);
    }
    if (m_camera.refusesSetUser) {
        return soapFault("Sender", "OperationProhibited", "The user may not be changed on this device");
    }
    RequestFault fault;
    const std::optional<std::vector<UserChange>> changes = ReadSetUserRequest(operation, fault);
    if (!changes) {
        return soapFault("Sender", fault.subcode, fault.text);
    }
    std::lock_guard lock(m_accountsMutex);
    // Every name is checked before any write, under the same lock. An unknown name anywhere leaves
    // all accounts unchanged.
    for (const UserChange& change : *changes) {
        if (m_accounts.count(change.name) == 0) {
            return soapFault("Sender", "InvalidArgVal", "Username not recognized");
        }
    }
    for (const UserChange& change : *changes) {
        // With ignoresSetUser the camera answers success but keeps its old accounts. When a name
        // appears twice, the later change is kept.
        if (!m_camera.ignoresSetUser) {
            m_accounts[change.name] = {change.password, change.level};
        }
    }
    return httpAnswer("200 OK", soapEnvelope("<tds:SetUserResponse/>"));
}

// Checks a WS-Security UsernameToken. The account must exist, and Created must parse and lie
// within clockWindowSeconds of the camera's drifted clock. The Password text must equal
// PasswordDigest of the decoded nonce, Created and the stored password.
bool OnvifDeviceService::tokenAccepted(const std::string& body) const {
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node security = ChildElement(document.header(), soap_ns::kSecurity, "Security");
    const pugi::xml_node token = ChildElement(security, soap_ns::kSecurity, "UsernameToken");
    const std::string user = ChildText(token, soap_ns::kSecurity, "Username");
    const std::string digest = ChildText(token, soap_ns::kSecurity, "Password");
    const std::string nonceText = ChildText(token, soap_ns::kSecurity, "Nonce");
    const std::string created = ChildText(token, soap_ns::kSecurityUtility, "Created");
    const std::optional<std::int64_t> createdAt = ParseIso8601(created);
    const std::optional<std::string> password = this->password(user);
    // With clockWindowSeconds 5 and Created at camera time 1000, a request passes at 995 or 1005
    // but fails at 1006.
    if (!token || !password || !createdAt ||
        std::llabs(*createdAt - cameraNow()) > m_camera.clockWindowSeconds) {
        return false;
    }
    // Base64 decodes to fewer bytes than its text, so a buffer the text's size is enough. The
    // buffer is then cut to the length DecodeBase64 returns.
    std::string nonce(nonceText.size(), '\0');
    nonce.resize(DecodeBase64(reinterpret_cast<std::uint8_t*>(nonce.data()), nonce.size(), nonceText));
    // Created is hashed as sent, not as parsed, so the digest depends on its exact text.
    return PasswordDigest(nonce, created, *password) == digest;
}

}  // namespace nodequest::sim
