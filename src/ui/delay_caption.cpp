/*
 * Maps the delay-time button's captions to and from DelayTime values using the catalogue's Short,
 * Middle and Long items. DelayFromCaption compares exactly after trimming trailing blanks.
 * NextDelayCaption matches by containment to cycle Middle, Long, Short. DelayFromEnglishWord uses
 * the built-in English catalogue with a case-insensitive comparison. Unrecognised input falls back
 * to Middle, or, for the cycle, stays unchanged.
 */
#include "ui/delay_caption.h"

#include "platform/text_compare.h"

namespace nodequest {
namespace {

std::string_view withoutTrailingBlanks(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    // Only spaces are trimmed, so a caption with a trailing tab matches none of the three and
    // counts as Middle.
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

DelayCaptions DelayCaptionsOf(const MessageCatalogue& catalogue) {
    return {catalogue.item(item_key::kShort), catalogue.item(item_key::kMiddle),
            catalogue.item(item_key::kLong)};
}

DelayTime DelayFromCaption(std::string_view caption, const MessageCatalogue& catalogue) {
    const DelayCaptions captions = DelayCaptionsOf(catalogue);
    caption = withoutTrailingBlanks(caption);
    if (caption == captions.longText) {
        return DelayTime::kLong;
    }
    if (caption == captions.shortText) {
        return DelayTime::kShort;
    }
    return DelayTime::kMiddle;
}

std::string DelayCaption(DelayTime delay, const MessageCatalogue& catalogue) {
    const DelayCaptions captions = DelayCaptionsOf(catalogue);
    switch (delay) {
        case DelayTime::kShort:
            return captions.shortText;
        case DelayTime::kLong:
            return captions.longText;
        case DelayTime::kMiddle:
            // Middle breaks out so that the return after the switch also covers any value outside
            // the three enumerators.
            break;
    }
    return captions.middleText;
}

std::string NextDelayCaption(std::string_view caption, const DelayCaptions& captions) {
    // Containment lets a caption with extra text still advance; the test order Middle, Long, Short
    // decides the step when a caption contains more than one of them.
    if (contains(caption, captions.middleText)) {
        return captions.longText;
    }
    if (contains(caption, captions.longText)) {
        return captions.shortText;
    }
    if (contains(caption, captions.shortText)) {
        return captions.middleText;
    }
    // An unrecognised caption is returned unchanged, so the button keeps its caption.
    return std::string(caption);
}

DelayTime DelayFromEnglishWord(std::string_view word) {
    // The default-constructed catalogue supplies the English words, so command-line words do not
    // depend on the language in force.
    const DelayCaptions english = DelayCaptionsOf(MessageCatalogue());
    if (EqualsNoCase(word, english.shortText)) {
        return DelayTime::kShort;
    }
    return EqualsNoCase(word, english.longText) ? DelayTime::kLong : DelayTime::kMiddle;
}

}  // namespace nodequest
