#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

using LanguageSection = std::map<std::string, std::string, std::less<>>;

// The loaded languages: language name → section name → key → value. [Info] is not kept as a section.
class LanguageData {
  public:
    // Empties the data and reads each INI text; its [Info] Language names it ("English" when missing).
    // A later text with the same name adds to the earlier one; the first value of a key wins.
    void load(const std::vector<std::string_view>& iniTexts);

    // Loads the languages built into the program.
    void loadBuiltin();

    // The section of a language, or nullptr when the language or the section is absent.
    const LanguageSection* section(std::string_view language, std::string_view sectionName) const;

    // Names of the loaded languages.
    std::vector<std::string> languageNames() const;

  private:
    std::map<std::string, std::map<std::string, LanguageSection, std::less<>>, std::less<>> m_languages;
};

// Text of one key of a section, or empty when the section or key is absent.
std::string_view sectionValue(const LanguageSection* section, std::string_view key);

}  // namespace nodequest
