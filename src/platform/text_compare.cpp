#include "platform/text_compare.h"

#include <algorithm>

namespace nodequest {
namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLetter(char a, char b) {
    return asciiLower(a) == asciiLower(b);
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLetter);
}

std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size()) {
        return std::string_view::npos;
    }
    const auto found = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                                   needle.begin(), needle.end(), sameLetter);
    return found == haystack.end() && !needle.empty() ? std::string_view::npos
                                                      : static_cast<std::size_t>(found - haystack.begin());
}

}  // namespace nodequest
