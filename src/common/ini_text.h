#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nodequest {

// One [section] of an INI text with its key/value lines in file order.
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Reads INI text leniently: a leading UTF-8 byte-order mark is skipped, CR LF and LF both end a line,
// keys and values are trimmed of blanks, the value is the text after the first "=". Lines that are
// neither a section header nor hold an "=", comment lines (";" or "#") and lines before the first
// section are ignored. Never fails: broken text yields what could be read.
std::vector<IniSection> ParseIniText(std::string_view text);

}  // namespace nodequest
