#pragma once

#include <cstddef>
#include <string_view>

namespace nodequest {

// Protocol words (header names, challenge keys, project names, URL schemes) are compared without letter
// case the ASCII way: only 'A'-'Z' and 'a'-'z' fold, every other byte must match as it is, whatever locale
// the program runs in.

// Whether the two texts are equal but for the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Position of the first match of needle in haystack at or after `from`, ignoring the case of ASCII
// letters; npos when there is none. An empty needle matches at `from` (npos when `from` is past the end).
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

}  // namespace nodequest
