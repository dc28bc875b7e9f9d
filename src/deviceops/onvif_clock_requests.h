#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// An NTP server as SetNTP names it: a dotted IPv4 address or a DNS name.
struct NtpServer {
    std::string host;
    bool dnsName = false;
};

// The server typed by the user, or nullopt when it is neither an IPv4 address nor a valid DNS name
// (letters, digits and hyphens in dot-separated labels of 1 to 63, at most 253 in all, not all digits).
std::optional<NtpServer> ParseNtpServer(std::string_view text);

// What SetSystemDateAndTime asks for: the given UTC time (Manual) or the NTP servers' (NTP), and the
// time zone to take, or none to keep the device's own.
struct ClockRequest {
    bool ntp = false;
    std::int64_t utc = 0;  // used for Manual only
    std::optional<std::string> timeZone;
    bool daylightSavings = false;
};

// The bodies of the device service's requests, inside the SOAP Body, with the prefixes tds and tt that
// the request envelope declares.
std::string SetSystemDateAndTimeBody(const ClockRequest& request);
// NTP from the given server rather than from DHCP.
std::string SetNtpBody(const NtpServer& server);

}  // namespace nodequest
