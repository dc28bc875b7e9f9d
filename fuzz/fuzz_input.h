#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace nodequest::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The first line (without its line feed) and the rest; targets that read two texts take them this way.
inline std::pair<std::string_view, std::string_view> SplitFirstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, end), text.substr(end + 1)};
}

// A broken invariant is a finding: libFuzzer keeps the input that caused it.
inline void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace nodequest::fuzz
