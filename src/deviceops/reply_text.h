#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nodequest {

inline bool Contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

// The text from `start` up to (not including) the next line feed, at most `limit` characters.
std::string LineFrom(std::string_view text, std::size_t start, std::size_t limit);

// The first body line (after the first empty line) into `line`; false when the reply has no empty line.
bool FirstBodyLine(std::string_view reply, std::size_t limit, std::string& line);

// "Unauthorized" when the reply contains "nauthorized", else `otherwise`.
std::string UnauthorizedOr(std::string_view reply, const char* otherwise);

}  // namespace nodequest
