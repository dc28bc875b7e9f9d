/*
 * Reads and writes the settings file's words. IsPlainWord decides whether a value can go out bare,
 * and QuotedValue escapes it otherwise. SettingsWordReader consumes its text view from the front:
 * nextWord cuts bare words at kMaxWordLength, while nextValue first tries a quoted value and falls
 * back to a bare word.
 */
#include "ui/settings_words.h"

#include <algorithm>

namespace nodequest {
namespace {

constexpr std::size_t kMaxWordLength = 63;
constexpr std::string_view kWhite = " \t\n\v\f\r";

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

bool IsPlainWord(std::string_view value) {
    return !value.empty() && value.size() <= kMaxWordLength && value.front() != '"' &&
           std::none_of(value.begin(), value.end(), [](char c) { return c == ' ' || isControl(c); });
}

std::string QuotedValue(std::string_view value) {
    std::string quoted = "\"";
    for (const char c : value) {
        switch (c) {
            case '"':
            case '\\':
                quoted.append(1, '\\').append(1, c);
                break;
            case '\n':
                quoted.append("\\n");
                break;
            case '\r':
                quoted.append("\\r");
                break;
            default:
                quoted.append(1, c);
        }
    }
    return quoted.append("\"");
}

std::optional<std::string_view> SettingsWordReader::nextWord() {
    const std::size_t start = m_text.find_first_not_of(kWhite);
    if (start == std::string_view::npos) {
        m_text = {};
        return std::nullopt;
    }
    // Only the returned length is removed, so a 70-character run yields 63 characters now and the
    // remaining 7 on the next call.
    const auto word = m_text.substr(start, kMaxWordLength);
    const std::size_t length = std::min(word.find_first_of(kWhite), word.size());
    m_text.remove_prefix(start + length);
    return word.substr(0, length);
}

std::optional<SettingValue> SettingsWordReader::nextValue() {
    const std::size_t start = m_text.find_first_not_of(kWhite);
    // A failed quoted read leaves m_text at the quote, so nextWord then returns the quote and the
    // characters after it as a bare word.
    if (start != std::string_view::npos && m_text[start] == '"') {
        m_text.remove_prefix(start);
        if (auto value = quotedValue()) {
            return value;
        }
    }
    const auto word = nextWord();
    if (!word) {
        return std::nullopt;
    }
    return SettingValue{std::string(*word), false};
}

std::optional<SettingValue> SettingsWordReader::quotedValue() {
    SettingValue value{{}, true};
    // Index 0 is the opening quote. A line break or the end of the text before a closing quote
    // gives nullopt without consuming anything. An escaped character other than n or r, for
    // example \t, yields that character itself.
    for (std::size_t at = 1; at < m_text.size(); ++at) {
        const char c = m_text[at];
        if (c == '\n' || c == '\r') {
            break;
        }
        if (c == '"') {
            m_text.remove_prefix(at + 1);
            return value;
        }
        if (c == '\\' && at + 1 < m_text.size()) {
            const char escaped = m_text[++at];
            value.text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
        } else {
            value.text += c;
        }
    }
    return std::nullopt;
}

}  // namespace nodequest
