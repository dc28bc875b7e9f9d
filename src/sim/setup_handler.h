#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/fleet.h"

namespace nodequest::sim {

// What a simulated device does with a network-setup request.
struct SetupHandling {
    std::size_t deviceIndex = 0;
    std::string answerText;  // the plain text the device answers with
    enum Verdict { kApplied, kCredentialsRefused, kCommandRefused } verdict = kApplied;
};

// Handles one decoded flag-03 text: the device whose MAC it names checks the digest of "ID:PW" (or
// "ID:PW:nonce" while it announces a nonce) when it demands sign-in, refuses a type or address it
// cannot use, and otherwise takes the new settings and, when it announced a nonce, announces a fresh
// one. nullopt when no device of the fleet has that MAC or the text is no setup request.
std::optional<SetupHandling> HandleSetupRequest(std::string_view text, Fleet& fleet);

}  // namespace nodequest::sim
