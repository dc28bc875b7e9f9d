#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// The settings file is a list of words; a value that is not one word travels in double quotes, where a
// backslash escapes '"', '\\' and the line breaks ("\n", "\r"). Older files hold single words only; a word
// that merely starts with '"' and has no closing quote on its line still reads as the word it is.

// Whether a value survives as a bare word: not empty, at most 63 characters, no white space or control
// character, and no leading '"'.
bool IsPlainWord(std::string_view value);

// The value in double quotes with its escapes.
std::string QuotedValue(std::string_view value);

struct SettingValue {
    std::string text;
    bool quoted = false;  // written in quotes: taken as it stands, never as a key or "NULL"
};

// Hands out the text's words as repeated "%63s" reads would, and values either as such a word or, when
// they open with a quote closed on the same line, as the quoted text.
class SettingsWordReader {
  public:
    explicit SettingsWordReader(std::string_view text) : m_text(text) {}

    std::optional<std::string_view> nextWord();
    std::optional<SettingValue> nextValue();

  private:
    std::optional<SettingValue> quotedValue();

    std::string_view m_text;
};

}  // namespace nodequest
