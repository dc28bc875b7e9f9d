#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace nodequest::sim {

// A SetSystemDateAndTime request as a camera reads it.
struct ClockSetRequest {
    bool ntp = false;
    std::optional<std::int64_t> utc;  // Manual may leave the time out and change only the zone
    std::optional<std::string> timeZone;
    bool daylightSavings = false;
};

// Why a request is refused: the ONVIF fault subcode (without prefix) and its text.
struct RequestFault {
    std::string subcode;
    std::string text;
};

// The request of the operation element, or the fault a camera gives for it.
std::optional<ClockSetRequest> ReadClockSetRequest(const pugi::xml_node& operation, RequestFault& fault);

// The NTP server a SetNTP request names: "" for FromDHCP, else the manual address or DNS name.
std::optional<std::string> ReadNtpRequest(const pugi::xml_node& operation, RequestFault& fault);

}  // namespace nodequest::sim
