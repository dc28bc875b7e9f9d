#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/random_bytes.h"

namespace nodequest {

inline constexpr std::size_t kStrongPasswordLength = 20;
// Letters and digits that cannot be mistaken for one another when read off a printout (no 0 O o, 1 l I,
// no |), and a few symbols that no spreadsheet takes for the start of a formula and no camera is known to
// refuse. 61 characters: a password holds about 118 bits.
inline constexpr std::string_view kStrongPasswordAlphabet =
    "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789#%*?_";

// Where the randomness comes from; tests give fixed bytes.
using RandomSource = std::function<bool(std::span<std::uint8_t>)>;

// kStrongPasswordLength characters drawn uniformly from kStrongPasswordAlphabet: a random byte at or above
// the largest multiple of the alphabet's size is thrown away rather than folded in, so that no character
// is likelier than another. Nullopt when the source fails (or only ever gives such bytes).
std::optional<std::string> GenerateStrongPassword(const RandomSource& source = FillRandomBytes);

}  // namespace nodequest
