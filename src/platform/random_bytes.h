#pragma once

#include <cstdint>
#include <span>

namespace nodequest {

// Fills `bytes` from the operating system's cryptographic random source; false when the source failed,
// the bytes then being unusable. Secrets come from here, never from a seeded generator.
bool FillRandomBytes(std::span<std::uint8_t> bytes);

}  // namespace nodequest
