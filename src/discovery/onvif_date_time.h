#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace nodequest {

// A camera clock further than this from this computer's is wrong: the site's diagnostics flag it, and a
// time set that leaves it so was ignored by the camera.
inline constexpr std::int64_t kOnvifClockToleranceSeconds = 10;

// A clock offset as the grid, the command line and the report show it: "+7203 s", "0 s", "-4 s".
std::string ClockOffsetText(std::int64_t offset);

// The tt:Time and tt:Date elements of an ONVIF DateTime for a UTC time (the caller declares tt and wraps
// them in its own element: UTCDateTime of a request or of a reply).
std::string OnvifDateTimeXml(std::int64_t utc);

// The seconds since 1970 of an ONVIF DateTime element (tt:Date and tt:Time of Year, Month, Day, Hour,
// Minute, Second); nullopt when a part is missing or out of range.
std::optional<std::int64_t> OnvifDateTimeSeconds(const pugi::xml_node& dateTime);

}  // namespace nodequest
