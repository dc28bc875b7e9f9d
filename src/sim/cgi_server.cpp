/*
 * Runs one simulated device's web server: start binds and, unless connections are refused, listens
 * and starts the serve thread, which handles accepted connections one after another. handle reads
 * and records the header block, streams a multipart body for POSTs to upload pages, builds the
 * answer, delays and sends it, and may then schedule a reboot. State read by callers on other
 * threads is guarded by m_mutex, and m_stopping ends every wait loop.
 */
#include "sim/cgi_server.h"

#include "common/md5.h"
#include "platform/connection_io.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "sim/cgi_auth.h"
#include "sim/cgi_responses.h"
#include "sim/cgi_upload_pages.h"
#include "sim/tcp_listener.h"

namespace nodequest::sim {
namespace {

// Poll step of every wait loop; a stop request is noticed within about this long.
constexpr int kPollMs = 50;
// Connections a device's server lets wait before it turns them away (the system caps it at its own limit).
constexpr int kListenBacklog = 4096;
// Reading the header block stops once this much has arrived, even without its blank line.
constexpr std::size_t kRequestLimit = 64 * 1024;
constexpr const char* kLoginPath = "/auth/login";
// A reboot target answers OK only when it ends with the thread id the last successful login handed
// out.
constexpr const char* kRebootPrefix = "/auth/config.set?REBOOT&THREAD_ID=";

constexpr std::size_t kBodyChunk = 65536;

// The target of the request line; an absolute "http://host/path" target counts by its path.
std::string requestTarget(const std::string& request) {
    const std::size_t first = request.find(' ');
    const std::size_t second = request.find(' ', first + 1);
    // Text between the first two spaces; without a second space the rest of the line is taken.
    std::string target =
        first == std::string::npos ? std::string() : request.substr(first + 1, second - first - 1);
    if (target.rfind("http://", 0) == 0) {
        const std::size_t path = target.find('/', 7);
        target = path == std::string::npos ? "/" : target.substr(path);
    }
    return target;
}

std::string targetPath(const std::string& request) {
    const std::string target = requestTarget(request);
    return target.substr(0, target.find('?'));
}

std::string requestMethod(const std::string& request) {
    return request.substr(0, request.find(' '));
}

bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping.load()) {
        if (WaitReadable(fd, std::chrono::milliseconds(kPollMs))) {
            return true;
        }
    }
    return false;
}

// Reads up to the end of the header block; whatever of a body came with it stays behind the block.
std::string readRequest(int client, const std::atomic<bool>& stopping) {
    std::string request;
    char chunk[4096];
    // Stops at the blank line, the size limit, a stop request, or a closed or failed read, so a
    // partial header block can come back.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kRequestLimit &&
           waitReadable(client, stopping)) {
        const long received = ReceiveSome(client, chunk, sizeof(chunk));
        if (received <= 0) {
            break;
        }
        request.append(chunk, static_cast<std::size_t>(received));
    }
    return request;
}

}  // namespace

CgiServer::CgiServer(CgiDeviceConfig config) : m_config(std::move(config)), m_firmware(m_config.firmware) {}

CgiServer::~CgiServer() {
    stop();
}

bool CgiServer::start() {
    // An address that does not parse binds to any address; LocalPort reports the real port when
    // the configured one is 0.
    m_listener =
        BindSocket(kStreamSocket, ParseDottedAddress(m_config.address).value_or(kAnyAddress), m_config.port);
    m_port = m_listener.valid() ? LocalPort(m_listener) : 0;
    if (m_port == 0) {
        return false;
    }
    // A bound socket that does not listen answers every connection attempt with a reset.
    if (m_config.refuseConnections) {
        return true;
    }
    if (!StartListening(m_listener, kListenBacklog)) {
        return false;
    }
    m_thread = std::thread(&CgiServer::serve, this);
    return true;
}

void CgiServer::stop() {
    StopServing(m_stopping, m_thread, m_listener);
}

std::vector<std::string> CgiServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void CgiServer::serve() {
    while (waitReadable(m_listener.fd(), m_stopping)) {
        const SocketHandle client = AcceptConnection(m_listener.fd());
        if (client.valid()) {
            // Connections are served only on this thread, so a slow or silent answer holds up
            // every later connection.
            handle(client.fd());
        }
    }
}

std::vector<ReceivedUpload> CgiServer::uploads() const {
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

// Streams the body into the multipart reader; false when the connection ends before the answer.
bool CgiServer::receiveUpload(int client, const std::string& request, std::string_view early,
                              ReceivedUpload& upload) {
    // A missing or unreadable Content-Length gives 0, so the receiver wants nothing and the upload
    // is recorded as incomplete.
    const std::size_t length = std::strtoull(HeaderValue(request, "Content-Length").c_str(), nullptr, 10);
    MultipartReceiver receiver(HeaderValue(request, "Content-Type"), length);
    receiver.feed(early);
    std::vector<char> chunk(kBodyChunk);
    const bool cutShort = m_config.uploadFault == UploadFault::CloseMidUpload ||
                          m_config.uploadFault == UploadFault::ResetMidUpload;
    while (receiver.wantsMore()) {
        // Checked before each read, so the cut comes at the first read boundary at or past half;
        // e.g. length 1000 stops once 500 bytes are in.
        if (cutShort && receiver.received() >= length / 2) {
            if (m_config.uploadFault == UploadFault::ResetMidUpload) {
                ResetOnClose(client);
            } else {
                // Closed with the rest of the file unread, as by a device that stops reading mid-stream; a
                // close between two reads, with nothing unread, would be a clean close instead.
                waitReadable(client, m_stopping);
            }
            return false;
        }
        if (!waitReadable(client, m_stopping)) {
            return false;
        }
        const long received = ReceiveSome(client, chunk.data(), chunk.size());
        if (received <= 0) {
            // A connection that ends early still has its upload finished and recorded as
            // incomplete, and an answer is still sent.
            break;
        }
        receiver.feed(std::string_view(chunk.data(), static_cast<std::size_t>(received)));
    }
    upload = receiver.finish();
    upload.path = targetPath(request);
    {
        std::lock_guard lock(m_mutex);
        m_uploads.push_back(upload);
    }
    if (m_config.uploadReport) {
        m_config.uploadReport(upload);
    }
    return true;
}

std::string CgiServer::firmware() const {
    std::lock_guard lock(m_mutex);
    return m_firmware;
}

bool CgiServer::restarting() {
    std::lock_guard lock(m_mutex);
    // The restart ends lazily here, so firmware() keeps reporting the old version until a
    // connection arrives after the deadline.
    if (m_backAt && std::chrono::steady_clock::now() >= *m_backAt) {
        m_backAt.reset();
        m_firmware = m_firmwareAfterReboot;
    }
    return m_backAt.has_value();
}

void CgiServer::restartIfUpgraded(const std::string& target, const ReceivedUpload* upload, bool answeredOk) {
    // Only a 200 answer can start or stage an upgrade; non-200 requests leave any staged file
    // alone.
    if (!m_config.reboot.enabled || !answeredOk) {
        return;
    }
    if (upload != nullptr && FirmwareAccepted(m_config, target, *upload)) {
        // firmwareupgrade.cgi restarts at once; upload.cgi only stages the file for doupgrade.cgi.
        if (UpgradesOnUpload(target)) {
            startReboot(*upload);
            return;
        }
        std::lock_guard lock(m_mutex);
        m_stagedFirmware = *upload;
        return;
    }
    std::optional<ReceivedUpload> staged;
    {
        std::lock_guard lock(m_mutex);
        // Any other 200 request takes the staged file out, so only a doupgrade.cgi that comes next
        // can start it.
        staged.swap(m_stagedFirmware);
    }
    if (staged && IsUpgradeStartPage(target)) {
        startReboot(*staged);
    }
}

void CgiServer::startReboot(const ReceivedUpload& upload) {
    std::lock_guard lock(m_mutex);
    const auto listed = m_config.reboot.versions.find(upload.fileName);
    // The configured entry for the file name wins, then the version found in the file, then the
    // current one; e.g. "fw.bin" mapped to "V2.0" gives "V2.0".
    m_firmwareAfterReboot = listed != m_config.reboot.versions.end() ? listed->second
                            : upload.version.empty()                 ? m_firmware
                                                                     : upload.version;
    m_backAt = std::chrono::steady_clock::now() + m_config.reboot.time;
}

void CgiServer::handle(int client) {
    if (restarting()) {
        return;  // a restarting device answers nothing
    }
    std::string request = readRequest(client, m_stopping);
    const std::size_t headerEnd = request.find("\r\n\r\n");
    const std::string early = headerEnd == std::string::npos ? std::string() : request.substr(headerEnd + 4);
    // Body bytes that came with the headers are split off so the stored request holds only the
    // header block.
    request.resize(request.size() - early.size());
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    if (m_config.silent) {
        while (!m_stopping.load()) {  // holds the connection open until the server stops
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return;
    }
    ReceivedUpload upload;
    // Only a POST to an upload page has its body read; any other body stays unread.
    const bool withBody = requestMethod(request) == "POST" && IsUploadPage(targetPath(request));
    // A cut-short upload ends the connection with no answer and no reboot check.
    if (withBody && !receiveUpload(client, request, early, upload)) {
        return;
    }
    const std::string reply = answer(request, withBody ? &upload : nullptr);
    // The delay runs in 50 ms steps, so 120 ms waits 150 ms, and a stop request ends it early.
    for (auto waited = std::chrono::milliseconds(0); waited < m_config.answerDelay && !m_stopping.load();
         waited += std::chrono::milliseconds(kPollMs)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    SendAll(client, reply);
    EndSending(client);
    // An empty reply (upload.cgi not answering) or any non-200 status counts as not OK.
    restartIfUpgraded(requestTarget(request), withBody ? &upload : nullptr,
                      reply.rfind("HTTP/1.1 200", 0) == 0);
}

std::string CgiServer::answer(const std::string& request, const ReceivedUpload* upload) {
    const std::string target = requestTarget(request);
    // Login and reboot targets are handled before the 503 list and the normal credential check.
    if (target == kLoginPath || target.rfind(kRebootPrefix, 0) == 0) {
        return loginPage(request, target);
    }
    if (m_config.unavailablePaths.count(target) != 0) {
        return HttpAnswer("503 Service Unavailable", "Service Unavailable\r\n");
    }
    return authorizedPage(request, target, upload);
}

std::string CgiServer::issueNonce() {
    std::lock_guard lock(m_mutex);
    const std::string nonce =
        Md5Hex(m_config.address + ":" + std::to_string(m_port) + ":" + std::to_string(++m_nonceCounter));
    m_nonces.insert(nonce);
    return nonce;
}

bool CgiServer::knownNonce(const std::string& nonce) const {
    std::lock_guard lock(m_mutex);
    return m_nonces.count(nonce) != 0;
}

std::string CgiServer::unauthorized() {
    return HttpAnswer("401 Unauthorized", "401 Unauthorized\r\n",
                      ChallengeLine(m_config, issueNonce(), m_config.qop));
}

std::string CgiServer::authorizedPage(const std::string& request, const std::string& target,
                                      const ReceivedUpload* upload) {
    const std::string authorization = HeaderValue(request, "Authorization");
    const bool accepted = m_config.auth == CgiAuthMode::Basic
                              ? BasicAccepted(authorization, m_config)
                              : DigestAccepted(authorization, m_config, requestMethod(request), target,
                                               [this](const std::string& n) { return knownNonce(n); });
    if (!accepted || m_config.rejectCredentials) {
        return unauthorized();
    }
    if (target == "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version") {
        return HttpAnswer("200 OK", FirmwareParameterBody(firmware()));
    }
    if (auto page = UpgradePageAnswer(m_config, target, upload)) {
        return *page;
    }
    if (target == "/cgi-bin/listinfo.cgi?query=version") {
        return HttpAnswer("200 OK", firmware() + "\r\n");
    }
    if (IsCommandPage(target)) {
        return HttpAnswer("200 OK", "OK\r\n");
    }
    // Configured pages are looked up only after the built-in ones, so an entry for a built-in
    // target is never used.
    const auto page = m_config.pages.find(target);
    if (page != m_config.pages.end()) {
        return HttpAnswer("200 OK", page->second);
    }
    return HttpAnswer("404 Not Found", "Not Found\r\n");
}

std::string CgiServer::loginPage(const std::string& request, const std::string& target) {
    const std::string authorization = HeaderValue(request, "Authorization");
    // Digest is checked as a GET whatever the request method, and rejectCredentials makes it fail.
    const bool digestOk =
        !m_config.rejectCredentials && DigestAccepted(authorization, m_config, "GET", target,
                                                      [this](const std::string& n) { return knownNonce(n); });
    CgiDeviceConfig loginConfig = m_config;  // the login pages always ask for Digest
    loginConfig.auth = CgiAuthMode::Digest;
    // A nonce is issued on every call, successful ones included, which advances the counter the
    // thread id is built from.
    const std::string challenge = ChallengeLine(loginConfig, issueNonce(), m_config.qop);
    if (target == kLoginPath) {
        if (!digestOk) {
            return HttpAnswer("401 Unauthorized", "401 Unauthorized\r\n", challenge);
        }
        std::lock_guard lock(m_mutex);
        // The id follows the counter just advanced by issueNonce; after three nonces it is "1003".
        m_threadId = std::to_string(1000 + m_nonceCounter);
        return HttpAnswer("200 OK", "ID=[" + m_threadId + "]\r\n");
    }
    // Without loginRebootNeedsDigest the reboot page needs no credentials at all.
    if (m_config.loginRebootNeedsDigest && !digestOk) {
        return HttpAnswer("401 Unauthorized", "401 Unauthorized\r\n", challenge);
    }
    std::lock_guard lock(m_mutex);
    // The thread id is not consumed, so the same reboot target keeps answering OK; a wrong or
    // missing id still gets 200 with FAIL.
    const bool sameThread = !m_threadId.empty() && target == kRebootPrefix + m_threadId;
    return HttpAnswer("200 OK", sameThread ? "OK\r\n" : "FAIL\r\n");
}

}  // namespace nodequest::sim
