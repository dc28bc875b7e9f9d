/*
 * Maps each search delay to its waits and timeout count. kMiddle, and any value outside the enum,
 * take the middle set: 3000, 1000 and 1000 ms with two timeouts.
 */
#include "discovery/delay_time.h"

namespace nodequest {

using std::chrono::milliseconds;

SearchWaits WaitsForDelay(DelayTime delay) {
    switch (delay) {
        case DelayTime::kShort:
            return {milliseconds(1000), milliseconds(500), milliseconds(500), 1};
        case DelayTime::kLong:
            return {milliseconds(5000), milliseconds(4000), milliseconds(2000), 2};
        case DelayTime::kMiddle:
            break;
    }
    return {milliseconds(3000), milliseconds(1000), milliseconds(1000), 2};
}

}  // namespace nodequest
