#include "deviceops/api_command.h"

#include <gtest/gtest.h>

#include "common/language_data.h"

#include <vector>

namespace nodequest {
namespace {

struct NumberingCase {
    const char* name;
    const char* commandTemplate;
    long start;
    ApiNumbering numbering;
    std::vector<std::string> expected;  // rows 1, 2, 3
};

class ApiCommandForRowTest : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(ApiCommandForRowTest, NumbersEachRow) {
    const NumberingCase& c = GetParam();
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(ApiCommandForRow(c.commandTemplate, c.start, c.numbering, row), c.expected[row - 1]) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ApiCommandForRowTest,
    ::testing::Values(
        NumberingCase{"Increment",
                      "cgi-bin/set.cgi?ch=%d",
                      5,
                      ApiNumbering::Increment,
                      {"cgi-bin/set.cgi?ch=5", "cgi-bin/set.cgi?ch=6", "cgi-bin/set.cgi?ch=7"}},
        NumberingCase{"DecrementToZero", "a?n=%d", 2, ApiNumbering::Decrement, {"a?n=2", "a?n=1", "a?n=0"}},
        NumberingCase{
            "NoChange", "a?n=%d&b=1", 9, ApiNumbering::NoChange, {"a?n=9&b=1", "a?n=9&b=1", "a?n=9&b=1"}},
        NumberingCase{"OtherPercentSignsStay",
                      "a?t=50%25&n=%d",
                      1,
                      ApiNumbering::Increment,
                      {"a?t=50%25&n=1", "a?t=50%25&n=2", "a?t=50%25&n=3"}},
        NumberingCase{"NoMarkSentAsTyped", "a?x=1", 4, ApiNumbering::Increment, {"a?x=1", "a?x=1", "a?x=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    const char* commandTemplate;
    const char* start;
    ApiNumbering numbering;
    int devices;
    const char* notice;
};

class CheckApiTemplateTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckApiTemplateTest, GivesTheNotice) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(
        CheckApiTemplate(c.commandTemplate, c.start, c.numbering, c.devices, LookupIn(MessageCatalogue{})),
        c.notice);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, CheckApiTemplateTest,
    ::testing::Values(CheckCase{"Empty", "", "1", ApiNumbering::NoChange, 3, "Command can not be null."},
                      CheckCase{"TwoMarks", "a=%d&b=%d", "1", ApiNumbering::NoChange, 3,
                                "Here supports only one %d."},
                      CheckCase{"MarkWithoutStart", "a=%d", "", ApiNumbering::Increment, 3,
                                "Please insert a number to replace %d"},
                      CheckCase{"DecrementBelowZero", "a=%d", "1", ApiNumbering::Decrement, 3,
                                "Number is too small to send cmd."},
                      CheckCase{"DecrementReachingZero", "a=%d", "2", ApiNumbering::Decrement, 3, ""},
                      CheckCase{"NoMarkNeedsNoStart", "a=1", "", ApiNumbering::Decrement, 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckApiTemplate, SpeaksTheLanguageInForce) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue german;
    german.fill(languages, "German");
    const std::string notice = CheckApiTemplate("", "1", ApiNumbering::NoChange, 3, LookupIn(german));
    EXPECT_EQ(notice, german.message(23));
    EXPECT_NE(notice, "Command can not be null.");
}

TEST(ApiCommandResetsDevices, NamesTheResetPages) {
    EXPECT_TRUE(ApiCommandResetsDevices("cgi-bin/orvatest/default_test.cgi?x=%d"));
    EXPECT_TRUE(ApiCommandResetsDevices("cgi-bin/admin/factorydefault.cgi"));
    EXPECT_FALSE(ApiCommandResetsDevices("cgi-bin/admin/restart.cgi"));
}

TEST(ParseApiNumbering, AcceptsTheThreeNamesExactly) {
    EXPECT_EQ(ParseApiNumbering("Increment"), ApiNumbering::Increment);
    EXPECT_EQ(ParseApiNumbering("Decrement"), ApiNumbering::Decrement);
    EXPECT_EQ(ParseApiNumbering("NoChange"), ApiNumbering::NoChange);
    EXPECT_FALSE(ParseApiNumbering("increment").has_value());
}

}  // namespace
}  // namespace nodequest
