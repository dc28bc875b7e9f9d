#include "netconfig/text_filters.h"

#include <cctype>

namespace nodequest {
namespace {

template <typename Keep>
FilteredText filterText(std::string_view text, int caret, Keep keep) {
    FilteredText result;
    for (const char character : text) {
        if (keep(static_cast<unsigned char>(character))) {
            result.text += character;
        } else {
            ++result.removed;
        }
    }
    const int length = static_cast<int>(result.text.size());
    const int moved = caret - result.removed;
    result.caret = moved < length ? (moved < 0 ? 0 : moved) : length;
    return result;
}

}  // namespace

FilteredText FilterAddressText(std::string_view text, int caret) {
    return filterText(text, caret, [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

FilteredText FilterDigitsText(std::string_view text, int caret) {
    return filterText(text, caret, [](unsigned char c) { return std::isdigit(c) != 0; });
}

FilteredText FilterIdentityText(std::string_view text, int caret) {
    return filterText(text, caret, [](unsigned char c) { return c != ','; });
}

}  // namespace nodequest
