#pragma once

#include <cstddef>
#include <string_view>

#include "discovery/reply_parser.h"
#include "platform/log.h"

namespace nodequest {

// The device a setup packet was sent to: its address as listed and the MAC the packet carried.
struct SetupTarget {
    std::string_view foundIp;
    std::string_view mac;
};

// Hands a decoded answer to a setup packet to the device list. A setup moves a listed device rather than
// finding a new one: the target's own answer (unless it refuses the setup) replaces the target's record
// and rewrites its grid row in place, so the list and the device count stay true. Every other text is
// read as a search answer.
void TakeSetupAnswer(const char* plain, std::size_t length, const SetupTarget& target, DeviceTable& table,
                     Log& log);

}  // namespace nodequest
