#pragma once

#include <string>
#include <string_view>

#include "common/message_catalogue.h"
#include "discovery/delay_time.h"

namespace nodequest {

// The delay-time button's captions in the language in force.
struct DelayCaptions {
    std::string shortText;
    std::string middleText;
    std::string longText;
};

DelayCaptions DelayCaptionsOf(const MessageCatalogue& catalogue);

// The delay time a delay-button caption shows in the catalogue's language (trailing blanks ignored);
// a caption that is none of the three counts as Middle.
DelayTime DelayFromCaption(std::string_view caption, const MessageCatalogue& catalogue);
std::string DelayCaption(DelayTime delay, const MessageCatalogue& catalogue);

// The caption after one press of the delay-time button: Middle, Long, Short, Middle, each caption matched
// by containment; any other caption stays.
std::string NextDelayCaption(std::string_view caption,
                             const DelayCaptions& captions = DelayCaptionsOf(MessageCatalogue()));

// The delay a command-line word names: an English caption in any letter case ("short", "long"); anything
// else counts as Middle.
DelayTime DelayFromEnglishWord(std::string_view word);

}  // namespace nodequest
