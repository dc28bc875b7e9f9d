#include "common/language_data.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/builtin_languages.h"
#include "common/ini_text.h"

namespace nodequest {
namespace {

const char* const kWindowSections[] = {
    "MainForm",   "FormInfo",        "NetForm",         "Form1", "SoftwareUpgradeForm",
    "SignInForm", "ProgressBarForm", "GroupIpSetupForm"};
const char* const kCatalogueSections[] = {"ErrorMessage", "Message", "ItemString"};

// Texts that stay the same in every language: names, abbreviations and product codes.
const std::set<std::string> kNames = {"MAC", "IP",      "DNS",    "OK",  "TCP",          "DHCP", "ALL",
                                      "DVR", "NVR/VSS", "IP-Cam", "VDS", "Video-Server", "UPC",  "Nodequest"};

// Words that a language spells like English.
const std::map<std::string, std::set<std::string>> kSameWord = {
    {"French", {"Port", "Description", "Services", "Type", "Long"}},
    {"German", {"Port", "Firmware"}},
    {"Portuguese", {"Firmware"}},
    {"Chinese", {}},
};

bool hasLetters(const std::string& text) {
    for (const unsigned char c : text) {
        if (std::isalpha(c) || c >= 0x80) {
            return true;
        }
    }
    return false;
}

LanguageData builtin() {
    LanguageData data;
    data.loadBuiltin();
    return data;
}

// Every (section, key) of a language text as parsed, with its value.
std::map<std::pair<std::string, std::string>, std::string> entriesOf(std::string_view text) {
    std::map<std::pair<std::string, std::string>, std::string> entries;
    for (const auto& section : ParseIniText(text)) {
        for (const auto& [key, value] : section.entries) {
            entries[{section.name, key}] = value;
        }
    }
    return entries;
}

TEST(LanguageData, BuiltinTextsLoadUnderTheirNamesInOrder) {
    const auto texts = BuiltinLanguageTexts();
    ASSERT_EQ(texts.size(), 5u);
    const char* const expected[] = {"English", "Chinese", "French", "Portuguese", "German"};
    const auto data = builtin();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].resourceName, expected[i]);
        for (const char* section : kWindowSections) {
            EXPECT_NE(data.section(expected[i], section), nullptr) << expected[i] << " lacks " << section;
        }
        for (const char* section : kCatalogueSections) {
            EXPECT_NE(data.section(expected[i], section), nullptr) << expected[i] << " lacks " << section;
        }
        EXPECT_EQ(data.section(expected[i], "Info"), nullptr);
    }
}

TEST(LanguageData, EveryLanguageHoldsEveryEnglishKeyTranslated) {
    const auto texts = BuiltinLanguageTexts();
    const auto english = entriesOf(texts[0].text);
    ASSERT_GT(english.size(), 200u);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const std::string name(texts[i].resourceName);
        const auto entries = entriesOf(texts[i].text);
        for (const auto& [key, englishValue] : english) {
            const auto found = entries.find(key);
            if (found == entries.end()) {
                ADD_FAILURE() << name << " lacks [" << key.first << "] " << key.second;
                continue;
            }
            if (key.first == "Info") {
                continue;
            }
            const bool mayMatch = kNames.contains(englishValue) || !hasLetters(englishValue) ||
                                  kSameWord.at(name).contains(englishValue);
            EXPECT_TRUE(mayMatch || found->second != englishValue)
                << name << " [" << key.first << "] " << key.second << " left in English: " << englishValue;
            EXPECT_FALSE(found->second.empty()) << name << " [" << key.first << "] " << key.second;
        }
    }
}

TEST(LanguageData, FormatPlaceholdersSurviveTranslation) {
    const auto texts = BuiltinLanguageTexts();
    const auto english = entriesOf(texts[0].text);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const auto entries = entriesOf(texts[i].text);
        for (const auto& [key, value] : english) {
            const bool englishHas = value.find("%d") != std::string::npos;
            EXPECT_EQ(englishHas, entries.at(key).find("%d") != std::string::npos)
                << texts[i].resourceName << " " << key.second;
        }
    }
}

TEST(LanguageData, NamelessTextIsEnglishAndFirstValueWins) {
    LanguageData data;
    data.load(
        {"[MainForm]\nCaption=One\nCaption=Two\n", "[Info]\nLanguage=Klingon\n[MainForm]\nCaption=Qapla\n"});
    EXPECT_EQ(sectionValue(data.section("English", "MainForm"), "Caption"), "One");
    EXPECT_EQ(sectionValue(data.section("Klingon", "MainForm"), "Caption"), "Qapla");
    EXPECT_EQ(data.section("French", "MainForm"), nullptr);
    EXPECT_EQ(sectionValue(nullptr, "Caption"), "");
}

}  // namespace
}  // namespace nodequest
