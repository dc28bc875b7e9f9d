/*
 * Splits the text at each LF and hands every line to readLine, which trims it and then either
 * opens a new section or appends a key/value pair to the last one.
 */
#include "common/ini_text.h"

namespace nodequest {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    // Including CR strips the CR of a CR LF line end.
    constexpr std::string_view kBlanks = " \t\r\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

void readLine(std::string_view line, std::vector<IniSection>& sections) {
    line = trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') {
        return;
    }
    if (line.front() == '[') {
        const auto close = line.find(']');
        sections.push_back(
            {std::string(trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1))), {}});
        return;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || sections.empty()) {
        return;
    }
    const auto key = trimmed(line.substr(0, equals));
    // Lines such as "=x" are dropped, while duplicate keys are all kept in order.
    if (!key.empty()) {
        sections.back().entries.emplace_back(std::string(key), std::string(trimmed(line.substr(equals + 1))));
    }
}

}  // namespace

std::vector<IniSection> ParseIniText(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<IniSection> sections;
    while (!text.empty()) {
        const auto end = text.find('\n');
        readLine(text.substr(0, end), sections);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return sections;
}

}  // namespace nodequest
