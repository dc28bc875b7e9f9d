#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace nodequest {

// The tt:Time and tt:Date elements of an ONVIF DateTime for a UTC time (the caller declares tt and wraps
// them in its own element: UTCDateTime of a request or of a reply).
std::string OnvifDateTimeXml(std::int64_t utc);

// The seconds since 1970 of an ONVIF DateTime element (tt:Date and tt:Time of Year, Month, Day, Hour,
// Minute, Second); nullopt when a part is missing or out of range.
std::optional<std::int64_t> OnvifDateTimeSeconds(const pugi::xml_node& dateTime);

}  // namespace nodequest
