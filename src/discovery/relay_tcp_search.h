#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "discovery/packet_codec.h"
#include "discovery/relay_failure.h"
#include "discovery/reply_parser.h"
#include "platform/log.h"

namespace nodequest {

struct TcpRelayOptions {
    int port = kDevicePort;
    std::chrono::milliseconds pause{1000};   // between the request and the wait for the answer
    std::chrono::milliseconds limit{20000};  // connect, first answer byte, and the rest of the answer
};

// Decodes the relay's encoded answer and parses the device texts it carries into the table. An answer
// the relay did not end by closing (the buffer filled, or the time ran out) may end inside a text: then
// only texts that arrived whole, each with its NUL, are read.
int ParseRelayAnswer(std::string_view answer, bool closedByRelay, DeviceTable& table, Log& log);

// Asks the relay over TCP with a flag-02 packet and parses its one encoded answer (read until the relay
// closes, or until the limit has passed once more after the first byte). A relay whose first byte does not
// come within the limit yields no devices and logs "RECV TIMEOUT". Returns the number of new device texts;
// `failure`, when given, tells why a search that read none failed.
int RunTcpRelaySearch(const std::string& relayAddress, const TcpRelayOptions& options,
                      const FamilyWord& family, DeviceTable& table, Log& log,
                      RelayFailure* failure = nullptr);

}  // namespace nodequest
