#include "ui/settings_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodequest {
namespace {

TEST(SettingsWords, OnlyValuesThatAreNotOneWordAreQuoted) {
    struct Case {
        std::string value;
        bool plain;
        std::string quoted;
    };
    const Case cases[] = {
        {"192.168.0.1", true, "\"192.168.0.1\""},
        {"Jürgen", true, "\"Jürgen\""},
        {std::string(63, 'a'), true, "\"" + std::string(63, 'a') + "\""},
        {std::string(64, 'a'), false, "\"" + std::string(64, 'a') + "\""},
        {"", false, "\"\""},
        {"John Smith", false, "\"John Smith\""},
        {"a\tb", false, "\"a\tb\""},
        {"\"x", false, "\"\\\"x\""},
        {"x\"y\\z", true, "\"x\\\"y\\\\z\""},
        {"two\nlines\r", false, "\"two\\nlines\\r\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainWord(c.value), c.plain) << c.value;
        EXPECT_EQ(QuotedValue(c.value), c.quoted) << c.value;
        const std::string line = c.quoted + "\n";
        SettingsWordReader reader(line);
        const auto back = reader.nextValue();
        ASSERT_TRUE(back.has_value()) << c.value;
        EXPECT_EQ(back->text, c.value);
        EXPECT_TRUE(back->quoted);
        EXPECT_FALSE(reader.nextWord().has_value());
    }
}

TEST(SettingsWords, WordsOfOlderFilesReadAsBefore) {
    struct Case {
        std::string text;
        std::vector<SettingValue> values;
    };
    const Case cases[] = {
        {"10.0.0.1 TCP\n", {{"10.0.0.1", false}, {"TCP", false}}},
        // A quote that is not closed on its line is part of a word.
        {"\"admin\nPW\"\n", {{"\"admin", false}, {"PW\"", false}}},
        {"\"open", {{"\"open", false}}},
        {std::string(70, 'b'), {{std::string(63, 'b'), false}, {"bbbbbbb", false}}},
        {"\"a b\" c", {{"a b", true}, {"c", false}}},
        {"\"\"\"\"", {{"", true}, {"", true}}},
    };
    for (const Case& c : cases) {
        SettingsWordReader reader(c.text);
        for (const SettingValue& expected : c.values) {
            const auto value = reader.nextValue();
            ASSERT_TRUE(value.has_value()) << c.text;
            EXPECT_EQ(value->text, expected.text) << c.text;
            EXPECT_EQ(value->quoted, expected.quoted) << c.text;
        }
        EXPECT_FALSE(reader.nextValue().has_value()) << c.text;
    }
}

}  // namespace
}  // namespace nodequest
