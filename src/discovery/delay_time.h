#pragma once

#include <chrono>

namespace nodequest {

enum class DelayTime { kShort, kMiddle, kLong };

// The waits and timeout counts a delay time sets for both search modes.
struct SearchWaits {
    std::chrono::milliseconds firstWait;  // single-adapter: first wait of a pass
    std::chrono::milliseconds laterWait;  // single-adapter: wait after the first answer of a pass
    std::chrono::milliseconds eventWait;  // multi-adapter: one event wait
    int allowedTimeouts;  // multi-adapter: timeouts before the resend, and again before the stop
};

SearchWaits WaitsForDelay(DelayTime delay);

}  // namespace nodequest
