#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/socket_handle.h"
#include "platform/transport.h"

namespace nodequest {

// How one kind of caller runs an exchange: connect attempts, the 0.5 s waits and their give-up counts.
struct ExchangeForm {
    int connectAttempts = 6;
    std::chrono::milliseconds connectWindow{5000};  // give up connecting once this has passed
    std::chrono::milliseconds pauseAfterLastAttempt{500};
    std::chrono::milliseconds wait{500};  // one wait for writability or readability
    int sendWaitLimit = 10;               // more consecutive waits than this fail the send
    int silentWaitLimit = 11;             // this many consecutive silent waits end the reading
    const char* sendExpiredText = "Retry failed, upload expired";
    const char* receiveExpiredText = nullptr;  // logged when silence ends the reading
    bool defaultTestEndsOnFirstSilence = false;
    std::size_t replyCap = kReplyCap;
    // Each received chunk counts up to its first zero byte, as the devices' text replies have always been
    // read; a picture is binary and keeps every byte.
    bool textReply = true;
    // The whole reading ends here even while data keeps coming: a device sending one byte at a time never
    // falls silent long enough, and would otherwise hold its worker for days.
    std::chrono::milliseconds replyWindow{60000};
    std::chrono::milliseconds queryPause{1};         // between the requests of one configuration query
    TransportMaker transport = MakeSocketTransport;  // a test or fuzz target may answer in-process
};

ExchangeForm CommandWorkerForm();
ExchangeForm ApiWorkerForm();
ExchangeForm UploadEngineForm();

// The result code the exchange derives from the reply; the empty mode of the command workers.
struct ExchangeOutcome {
    int code = 0;
    bool invalidFile = false;  // the reply carried both "OK" and "Invalid File"
};
using ExchangeModeRule = std::function<ExchangeOutcome(std::string_view reply)>;
ExchangeOutcome EmptyModeOutcome(std::string_view reply);

struct ExchangeResult {
    ExchangeOutcome outcome;
    std::string reply;
    bool sent = false;        // connected and the whole request went out
    bool peerClosed = false;  // the device ended the reading by an orderly close, not by silence or reset
    ConnectFailure connectFailure = ConnectFailure::kNone;  // why no connection was made, when none was
};

// One request and its whole reply over a fresh connection to ip:port. Diagnostics go to the log.
ExchangeResult HttpExchange(const ExchangeForm& form, const std::string& ip, const std::string& port,
                            std::string_view request, std::string_view body, Log& log,
                            const ExchangeModeRule& mode = EmptyModeOutcome);

// The same exchange for a message given in pieces (request, then body parts) that are sent in order
// without being joined first, so a large shared file is never copied per exchange.
ExchangeResult HttpExchange(const ExchangeForm& form, const std::string& ip, const std::string& port,
                            const std::vector<std::string_view>& pieces, Log& log,
                            const ExchangeModeRule& mode = EmptyModeOutcome,
                            const SendProgress& progress = {});

}  // namespace nodequest
