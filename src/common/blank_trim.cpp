/*
 * Cuts leading and trailing std::isspace characters by moving two indices inward and copying what
 * lies between them; empty or all-blank text gives an empty string.
 */
#include "common/blank_trim.h"

#include <cctype>

namespace nodequest {

std::string TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

}  // namespace nodequest
