#pragma once

#include <string>

namespace nodequest {

// This computer's time zone as a POSIX rule, the form ONVIF devices take ("CET-1CEST,M3.5.0,M10.5.0/3");
// "UTC0" when the system does not say.
std::string ThisComputerTimeZone();

}  // namespace nodequest
