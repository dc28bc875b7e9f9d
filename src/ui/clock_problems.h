#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "ui/search_problem.h"

namespace nodequest {

// The clock offsets read from cameras (the camera's clock minus this computer's), by address and MAC.
using CameraClockOffsets = std::map<std::pair<std::string, std::string>, std::int64_t>;

// A camera whose clock is further off than the tolerance stamps its recordings with the wrong time and
// refuses signed requests: each is a problem of its row, in the order of the addresses.
SearchProblems ClockProblems(const CameraClockOffsets& offsets);

}  // namespace nodequest
