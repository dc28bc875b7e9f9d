#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nodequest {

// Standard Base64 with "=" padding and no line breaks.
std::string EncodeBase64(const std::uint8_t* input, std::size_t count);
std::string EncodeBase64(std::string_view input);

constexpr std::size_t kNoDecodeLimit = static_cast<std::size_t>(-1);

// Lenient Base64 decoding: characters outside the alphabet are skipped; decoding ends at the end of the
// text, at an "=" or after `limit` alphabet characters. A trailing partial group yields its whole bytes.
// Writes at most `capacity` bytes, no terminator, and returns how many were written.
std::size_t DecodeBase64(std::uint8_t* output, std::size_t capacity, std::string_view input,
                         std::size_t limit = kNoDecodeLimit);

}  // namespace nodequest
