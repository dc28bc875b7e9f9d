#include "common/ini_text.h"

#include <gtest/gtest.h>

#include <random>

namespace nodequest {
namespace {

TEST(IniText, ReadsSectionsKeysAndValues) {
    const auto sections = ParseIniText(
        "\xEF\xBB\xBF[Info]\r\nLanguage = English \r\n; comment\n[Message]\n0=a=b\nnoequals\n =empty key\n"
        "[Open\nKey=");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].name, "Info");
    ASSERT_EQ(sections[0].entries.size(), 1u);
    EXPECT_EQ(sections[0].entries[0], std::make_pair(std::string("Language"), std::string("English")));
    ASSERT_EQ(sections[1].entries.size(), 1u);
    EXPECT_EQ(sections[1].entries[0].second, "a=b");
    EXPECT_EQ(sections[2].name, "Open");
    ASSERT_EQ(sections[2].entries.size(), 1u);
    EXPECT_EQ(sections[2].entries[0].second, "");
}

TEST(IniText, LinesBeforeAnySectionAreIgnored) {
    EXPECT_TRUE(ParseIniText("Key=Value\n\n").empty());
    EXPECT_TRUE(ParseIniText("").empty());
}

TEST(IniText, BrokenTextNeverFails) {
    std::mt19937 random(8);
    std::string text(200000, '\0');
    for (auto& c : text) {
        c = static_cast<char>(random() % 7 == 0 ? "[]=\n\r;"[random() % 6] : random());
    }
    const auto sections = ParseIniText(text);
    for (const auto& section : sections) {
        for (const auto& [key, value] : section.entries) {
            EXPECT_FALSE(key.empty());
        }
    }
}

}  // namespace
}  // namespace nodequest
