/*
 * Checks the search timings each DelayTime sets: the first wait, later waits, the event wait and
 * how many timeouts are allowed, none of them smaller than for a shorter delay.
 */
#include "discovery/delay_time.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

using std::chrono::milliseconds;

TEST(DelayTime, EachDelaySetsItsWaitsAndTimeouts) {
    struct Case {
        DelayTime delay;
        // Waits in milliseconds, then the allowed timeout count.
        int first, later, event, timeouts;
    };
    const Case cases[] = {
        {DelayTime::kShort, 1000, 500, 500, 1},
        {DelayTime::kMiddle, 3000, 1000, 1000, 2},
        {DelayTime::kLong, 5000, 4000, 2000, 2},
    };
    for (const auto& c : cases) {
        const SearchWaits waits = WaitsForDelay(c.delay);
        EXPECT_EQ(waits.firstWait, milliseconds(c.first));
        EXPECT_EQ(waits.laterWait, milliseconds(c.later));
        EXPECT_EQ(waits.eventWait, milliseconds(c.event));
        EXPECT_EQ(waits.allowedTimeouts, c.timeouts);
    }
}

}  // namespace
}  // namespace nodequest
