#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// An edit's text after a character filter, with the caret moved back by the characters removed
// (or to the end when that lies beyond the new text).
struct FilteredText {
    std::string text;
    int caret = 0;
    int removed = 0;
};

// Address edits keep only decimal digits and dots.
FilteredText FilterAddressText(std::string_view text, int caret);
// Octet and number edits keep only decimal digits.
FilteredText FilterDigitsText(std::string_view text, int caret);
// Identity edits (model, project, name, MAC) lose every comma, which would break the setup packet.
FilteredText FilterIdentityText(std::string_view text, int caret);

}  // namespace nodequest
