/*
 * Turns camera clock offsets into search problems, one for each camera whose offset, ahead or
 * behind, exceeds the ONVIF tolerance.
 */
#include "ui/clock_problems.h"

#include <cstdlib>

#include "discovery/onvif_date_time.h"

namespace nodequest {

SearchProblems ClockProblems(const CameraClockOffsets& offsets) {
    SearchProblems problems;
    for (const auto& [row, offset] : offsets) {
        // llabs makes a camera that is behind count the same as one that is ahead by the same
        // number of seconds.
        if (std::llabs(offset) > kOnvifClockToleranceSeconds) {
            problems.push_back(
                {row.first, row.second,
                 "The clock is " + ClockOffsetText(offset) +
                     " off this computer's: its recordings carry the wrong time. Set its time."});
        }
    }
    return problems;
}

}  // namespace nodequest
