#include "deviceops/http_exchange.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/ipv4.h"
#include "platform/tcp_socket.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kSendChunk = 1024;
constexpr std::size_t kReceiveChunk = 65536;

int decimalPort(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool connectWithRetries(const ExchangeForm& form, TcpSocket& socket, const std::string& ip, int port,
                        Log& log) {
    const auto address = ParseDottedAddress(ip);
    const auto first = Clock::now();
    for (int attempt = 1;; ++attempt) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first);
        // A little past the window, so a hanging attempt lands on the far side of the timeout check.
        const auto limit = std::max(form.connectWindow - elapsed, std::chrono::milliseconds(0)) +
                           std::chrono::milliseconds(10);
        int errorCode = 0;
        if (address && socket.connect(*address, port, limit, errorCode)) {
            return true;
        }
        log.printf("Ip[%s:%d] Socket:%d\r\n", ip.c_str(), port, socket.handle());
        log.printf("Ip[%s] CreateLink result = %s", ip.c_str(), "SOCKET_ERROR");
        log.printf("Ip[%s] CreateLink ErrorCode = %ld", ip.c_str(),
                   static_cast<long>(address ? errorCode : EINVAL));
        if (Clock::now() - first > form.connectWindow) {
            log.printf("Ip[%s] connect timeout.", ip.c_str());
            return false;
        }
        if (attempt >= form.connectAttempts) {
            std::this_thread::sleep_for(form.pauseAfterLastAttempt);
            return false;
        }
        int openError = 0;
        if (!socket.open(openError)) {
            return false;
        }
    }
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

bool sendAll(const ExchangeForm& form, TcpSocket& socket, const std::string& ip,
             const std::vector<std::string_view>& pieces, const SendProgress& progress, Log& log) {
    std::size_t remaining = 0;
    for (const std::string_view piece : pieces) {
        remaining += piece.size();
    }
    std::size_t piece = 0;
    std::size_t offset = 0;
    char chunk[kSendChunk];
    int waits = 0;
    while (remaining > 0) {
        if (!socket.waitWritable(form.wait)) {
            if (++waits > form.sendWaitLimit) {
                log.printf("Ip[%s] %s", ip.c_str(), form.sendExpiredText);
                return false;
            }
            continue;
        }
        const std::size_t size = nextChunk(pieces, piece, offset, chunk);
        const long sent = socket.send(chunk, size);
        if (sent < 1) {
            log.printf("Ip[%s] %s", ip.c_str(), "SEND ERROR");
            return false;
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
    return true;
}

std::string receiveAll(const ExchangeForm& form, TcpSocket& socket, const std::string& ip, bool defaultTest,
                       bool& peerClosed, Log& log) {
    std::string reply;
    std::vector<char> chunk(kReceiveChunk);
    int silentWaits = 0;
    const auto windowEnd = Clock::now() + form.replyWindow;
    while (true) {
        if (Clock::now() >= windowEnd) {
            log.printf("Ip[%s] reply still coming after %lld ms, reading ended", ip.c_str(),
                       static_cast<long long>(form.replyWindow.count()));
            return reply;
        }
        if (!socket.waitReadable(form.wait)) {
            if (++silentWaits >= form.silentWaitLimit || defaultTest) {
                if (form.receiveExpiredText != nullptr) {
                    log.printf("Ip[%s] %s", ip.c_str(), form.receiveExpiredText);
                }
                return reply;
            }
            continue;
        }
        const long received = socket.receive(chunk.data(), chunk.size());
        if (received <= 0) {
            peerClosed = received == 0;  // an orderly close, not a reset
            return reply;
        }
        // Replies are text: each chunk counts up to its first zero byte.
        reply.append(chunk.data(), strnlen(chunk.data(), static_cast<std::size_t>(received)));
        if (reply.size() >= form.replyCap) {
            reply.resize(form.replyCap);
            log.printf("Ip[%s] reply cut at %zu bytes", ip.c_str(), form.replyCap);
            return reply;
        }
        silentWaits = 0;
    }
}

}  // namespace

ExchangeForm CommandWorkerForm() {
    return ExchangeForm{};
}

ExchangeForm ApiWorkerForm() {
    ExchangeForm form;
    form.connectAttempts = 1;
    form.pauseAfterLastAttempt = std::chrono::milliseconds(0);
    form.sendExpiredText = "Retry failed";
    form.receiveExpiredText = "upload expired";
    form.defaultTestEndsOnFirstSilence = true;
    return form;
}

ExchangeForm UploadEngineForm() {
    ExchangeForm form;
    form.connectAttempts = 1;
    form.pauseAfterLastAttempt = std::chrono::milliseconds(0);
    form.sendWaitLimit = 300;
    form.silentWaitLimit = 301;
    form.sendExpiredText = "Retry failed";
    form.receiveExpiredText = "EXXXXXXXXXXXXXXXXXXXXXX";
    form.replyWindow = std::chrono::minutes(10);  // a device may report while it writes its flash
    return form;
}

ExchangeOutcome EmptyModeOutcome(std::string_view reply) {
    const bool ok = reply.find("OK") != std::string_view::npos;
    const bool invalid = reply.find("Invalid File") != std::string_view::npos;
    return ExchangeOutcome{ok && !invalid ? 1 : 0, ok && invalid};
}

ExchangeResult HttpExchange(const ExchangeForm& form, const std::string& ip, const std::string& port,
                            std::string_view request, std::string_view body, Log& log,
                            const ExchangeModeRule& mode) {
    return HttpExchange(form, ip, port, std::vector<std::string_view>{request, body}, log, mode);
}

ExchangeResult HttpExchange(const ExchangeForm& form, const std::string& ip, const std::string& port,
                            const std::vector<std::string_view>& pieces, Log& log,
                            const ExchangeModeRule& mode, const SendProgress& progress) {
    ExchangeResult result;
    TcpSocket socket;
    int errorCode = 0;
    if (!socket.open(errorCode)) {
        log.printf("Ip[%s] %s", ip.c_str(), "CREATE SOCKET ERROR");
        return result;
    }
    if (!connectWithRetries(form, socket, ip, decimalPort(port), log)) {
        return result;
    }
    if (!sendAll(form, socket, ip, pieces, progress, log)) {
        return result;
    }
    result.sent = true;
    const bool defaultTest = form.defaultTestEndsOnFirstSilence && !pieces.empty() &&
                             pieces.front().find("default_test") != std::string_view::npos;
    result.reply = receiveAll(form, socket, ip, defaultTest, result.peerClosed, log);
    result.outcome = mode(result.reply);
    return result;
}

}  // namespace nodequest
