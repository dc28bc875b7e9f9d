#pragma once

#include <ctime>

namespace nodequest {

// The calendar time of the moment in this machine's time zone (thread-safe, unlike std::localtime).
std::tm LocalTime(std::time_t when);

}  // namespace nodequest
