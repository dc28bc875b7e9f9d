#include "deviceops/http_exchange.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;

int decimalPort(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// 0 once connected, else the system error of the last attempt.
int connectWithRetries(const ExchangeForm& form, Transport& transport, const std::string& ip, int port,
                       Log& log) {
    const auto address = ParseDottedAddress(ip);
    const auto first = Clock::now();
    for (int attempt = 1;; ++attempt) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first);
        // A little past the window, so a hanging attempt lands on the far side of the timeout check.
        const auto limit = std::max(form.connectWindow - elapsed, std::chrono::milliseconds(0)) +
                           std::chrono::milliseconds(10);
        const int errorCode = address ? transport.connect(*address, port, limit) : EINVAL;
        if (errorCode == 0) {
            return 0;
        }
        log.printf("Ip[%s:%d] Socket:%d\r\n", ip.c_str(), port, transport.descriptor());
        log.printf("Ip[%s] CreateLink result = %s", ip.c_str(), "SOCKET_ERROR");
        log.printf("Ip[%s] CreateLink ErrorCode = %ld", ip.c_str(), static_cast<long>(errorCode));
        if (Clock::now() - first > form.connectWindow) {
            log.printf("Ip[%s] connect timeout.", ip.c_str());
            return errorCode;
        }
        if (attempt >= form.connectAttempts) {
            std::this_thread::sleep_for(form.pauseAfterLastAttempt);
            return errorCode;
        }
        if (const int openError = transport.open(); openError != 0) {
            return openError;
        }
    }
}

HttpClientOptions clientOptions(const ExchangeForm& form, bool endsOnFirstSilence) {
    HttpClientOptions options;
    options.wait = form.wait;
    options.sendWaitLimit = form.sendWaitLimit;
    options.silentWaitLimit = endsOnFirstSilence ? 1 : form.silentWaitLimit;
    options.replyWindow = form.replyWindow;
    options.replyCap = form.replyCap;
    options.textReply = form.textReply;
    return options;
}

// The log lines of how the exchange ended, as the workers have always written them.
void logEnd(const ExchangeForm& form, const std::string& ip, const HttpClientResult& result, Log& log) {
    if (result.send == SendEnd::kStalled) {
        log.printf("Ip[%s] %s", ip.c_str(), form.sendExpiredText);
    } else if (result.send == SendEnd::kFailed) {
        log.printf("Ip[%s] %s", ip.c_str(), "SEND ERROR");
    } else if (result.end == ReplyEnd::kWindow) {
        log.printf("Ip[%s] reply still coming after %lld ms, reading ended", ip.c_str(),
                   static_cast<long long>(form.replyWindow.count()));
    } else if (result.end == ReplyEnd::kSilence && form.receiveExpiredText != nullptr) {
        log.printf("Ip[%s] %s", ip.c_str(), form.receiveExpiredText);
    } else if (result.end == ReplyEnd::kCap) {
        log.printf("Ip[%s] reply cut at %zu bytes", ip.c_str(), form.replyCap);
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
    const std::unique_ptr<Transport> transport = form.transport();
    if (transport->open() != 0) {
        log.printf("Ip[%s] %s", ip.c_str(), "CREATE SOCKET ERROR");
        result.connectFailure = ConnectFailure::kOther;
        return result;
    }
    if (const int error = connectWithRetries(form, *transport, ip, decimalPort(port), log); error != 0) {
        result.connectFailure = ClassifyConnectError(error);
        return result;
    }
    const bool defaultTest = form.defaultTestEndsOnFirstSilence && !pieces.empty() &&
                             pieces.front().find("default_test") != std::string_view::npos;
    HttpClientResult exchanged = ExchangeHttp(*transport, pieces, clientOptions(form, defaultTest), progress);
    logEnd(form, ip, exchanged, log);
    if (exchanged.send != SendEnd::kSent) {
        return result;
    }
    result.sent = true;
    result.reply = std::move(exchanged.reply);
    result.peerClosed = exchanged.end == ReplyEnd::kClosed;
    result.outcome = mode(result.reply);
    return result;
}

}  // namespace nodequest
