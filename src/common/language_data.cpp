/*
 * Turns INI texts into nested maps: load parses each text with ParseIniText, names it with
 * languageName and merges its sections other than [Info] into that language with emplace, so
 * earlier values are never overwritten. The std::less<> comparators let section and sectionValue
 * look keys up with string_view directly.
 */
#include "common/language_data.h"

#include "common/builtin_languages.h"
#include "common/ini_text.h"

namespace nodequest {
namespace {

constexpr std::string_view kInfoSection = "Info";
constexpr std::string_view kDefaultLanguage = "English";

// The first Language key in any [Info] section names the text; texts without one merge into
// English.
std::string languageName(const std::vector<IniSection>& sections) {
    for (const auto& section : sections) {
        if (section.name != kInfoSection) {
            continue;
        }
        for (const auto& [key, value] : section.entries) {
            if (key == "Language") {
                return value;
            }
        }
    }
    return std::string(kDefaultLanguage);
}

}  // namespace

void LanguageData::load(const std::vector<std::string_view>& iniTexts) {
    m_languages.clear();
    for (const auto text : iniTexts) {
        const auto sections = ParseIniText(text);
        // operator[] creates the language even when the text holds only [Info].
        auto& language = m_languages[languageName(sections)];
        for (const auto& section : sections) {
            if (section.name == kInfoSection) {
                continue;
            }
            auto& target = language[section.name];
            for (const auto& [key, value] : section.entries) {
                target.emplace(key, value);
            }
        }
    }
}

void LanguageData::loadBuiltin() {
    std::vector<std::string_view> texts;
    for (const auto& builtin : BuiltinLanguageTexts()) {
        texts.push_back(builtin.text);
    }
    load(texts);
}

const LanguageSection* LanguageData::section(std::string_view language, std::string_view sectionName) const {
    const auto found = m_languages.find(language);
    if (found == m_languages.end()) {
        return nullptr;
    }
    const auto sectionFound = found->second.find(sectionName);
    return sectionFound == found->second.end() ? nullptr : &sectionFound->second;
}

std::vector<std::string> LanguageData::languageNames() const {
    std::vector<std::string> names;
    // Names come in map order, sorted by bytes, not in load order.
    for (const auto& [name, sections] : m_languages) {
        names.push_back(name);
    }
    return names;
}

std::string_view sectionValue(const LanguageSection* section, std::string_view key) {
    if (section == nullptr) {
        return {};
    }
    const auto found = section->find(key);
    // The view points into the map, so it lasts only until the data is reloaded or destroyed.
    return found == section->end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace nodequest
