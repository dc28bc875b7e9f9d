#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// WS-Security UsernameToken with a password digest, as ONVIF devices take it: the digest is the Base64
// of SHA-1 over the raw nonce, the Created text and the password. Created must be the device's own time,
// since devices refuse a token whose time lies outside a small window around their clock.
struct UsernameToken {
    std::string user;
    std::string nonce;    // raw bytes
    std::string created;  // "yyyy-mm-ddThh:mm:ssZ"
    std::string digest;   // Base64
};

std::string PasswordDigest(std::string_view nonce, std::string_view created, std::string_view password);

// A token for the device's clock, `deviceUtc` seconds since 1970, with a fresh 16-byte nonce.
UsernameToken MakeUsernameToken(std::string_view user, std::string_view password, std::int64_t deviceUtc);

// The wsse:Security header element carrying the token.
std::string SecurityHeaderXml(const UsernameToken& token);

// UTC seconds since 1970 as "yyyy-mm-ddThh:mm:ssZ", and back from that form (fractional seconds and a
// "Z" or "+00:00" suffix accepted; other offsets applied). Nullopt for any other text.
std::string Iso8601Utc(std::int64_t seconds);
std::optional<std::int64_t> ParseIso8601(std::string_view text);

// This computer's UTC time in seconds since 1970, the time device clocks are compared with.
std::int64_t SystemUtcSeconds();

// Seconds since 1970 of a UTC calendar date and time; no range checks beyond the calendar's.
std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second);

}  // namespace nodequest
