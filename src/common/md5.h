#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nodequest {

// MD5 message digest (RFC 1321).
std::array<std::uint8_t, 16> Md5Digest(std::string_view data);

// The digest as 32 lowercase hexadecimal digits, each byte "%02x".
std::string Md5Hex(std::string_view data);

}  // namespace nodequest
