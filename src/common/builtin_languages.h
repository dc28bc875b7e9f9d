#pragma once

#include <span>
#include <string_view>

namespace nodequest {

// One language text built into the program: its resource name and its INI text (UTF-8).
struct BuiltinLanguageText {
    std::string_view resourceName;
    std::string_view text;
};

// The built-in languages in load order: English, Chinese, French, Portuguese, German.
std::span<const BuiltinLanguageText> BuiltinLanguageTexts();

}  // namespace nodequest
