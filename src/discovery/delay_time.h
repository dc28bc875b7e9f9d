#pragma once

#include <chrono>
#include <string>
#include <string_view>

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

// The delay-time button's captions in the language in force.
struct DelayCaptions {
    std::string shortText = "Short";
    std::string middleText = "Middle";
    std::string longText = "Long";
};

// The delay a caption selects: it is matched by containment; anything but Short or Long counts as Middle.
DelayTime DelayFromCaption(std::string_view caption, const DelayCaptions& captions = {});

// The caption after one press of the delay-time button: Middle, Long, Short, Middle; others unchanged.
std::string NextDelayCaption(std::string_view caption, const DelayCaptions& captions = {});

}  // namespace nodequest
