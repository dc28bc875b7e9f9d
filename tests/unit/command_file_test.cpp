#include "common/command_file.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(ParseCommandFile, ReadsButtonHeaderAndSectionsInOrder) {
    const auto parse = ParseCommandFile(
        "# site queries\r\n"
        "ButtonName:Read Config\r\n"
        "Header:Acme\r\n"
        "\r\n"
        "[Date]\r\nCommand:/cgi-bin/admin/date.cgi?action=get\r\nReplyFilter:None\r\nCompare:None\r\n"
        "stray text is ignored\n"
        "[Ntp]\nCommand:/cgi-bin/admin/ntp.cgi\nReplyFilter:server=\nCompare:pool:1\n");
    ASSERT_FALSE(parse.formatError);
    EXPECT_EQ(parse.file.buttonName, "Read Config");
    EXPECT_EQ(parse.file.header, "Acme");
    ASSERT_EQ(parse.file.sections.size(), 2u);
    EXPECT_EQ(parse.file.sections[0].name, "Date");
    EXPECT_EQ(parse.file.sections[0].command, "/cgi-bin/admin/date.cgi?action=get");
    EXPECT_EQ(parse.file.sections[0].replyFilter, "None");
    EXPECT_EQ(parse.file.sections[1].name, "Ntp");
    EXPECT_EQ(parse.file.sections[1].replyFilter, "server=");
    EXPECT_EQ(parse.file.sections[1].compare, "pool:1");  // text after the first colon only
}

struct BrokenCase {
    const char* name;
    const char* text;
    int errorLine;
};

class BrokenCommandFileTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCommandFileTest, DropsEverySectionAndNamesTheLine) {
    const auto parse = ParseCommandFile(GetParam().text);
    EXPECT_TRUE(parse.formatError);
    EXPECT_TRUE(parse.file.sections.empty());
    EXPECT_EQ(parse.errorLine, GetParam().errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCommandFileTest,
    ::testing::Values(
        BrokenCase{"SecondSectionLacksCompare",
                   "[A]\nCommand:/a\nReplyFilter:None\nCompare:None\n[B]\nCommand:/b\nReplyFilter:None\n", 5},
        BrokenCase{"LinesOutOfOrder", "[A]\nReplyFilter:None\nCommand:/a\nCompare:None\n", 1},
        BrokenCase{"BlankLineInsideSection", "[A]\n\nCommand:/a\nReplyFilter:None\nCompare:None\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseCommandFile, ButtonNameWithoutSectionsAndEmptyText) {
    const auto onlyButton = ParseCommandFile("ButtonName:Go\n");
    EXPECT_FALSE(onlyButton.formatError);
    EXPECT_EQ(onlyButton.file.buttonName, "Go");
    EXPECT_TRUE(onlyButton.file.sections.empty());
    EXPECT_FALSE(ParseCommandFile("").formatError);
}

TEST(ParseCommandFile, CutsLongValuesAndNameWithoutClosingBracket) {
    const std::string longCommand(400, 'c');
    const auto parse = ParseCommandFile("[Open\nCommand:" + longCommand + "\nReplyFilter:x\nCompare:y\n");
    ASSERT_EQ(parse.file.sections.size(), 1u);
    EXPECT_EQ(parse.file.sections[0].name, "Open");
    EXPECT_EQ(parse.file.sections[0].command, std::string(kCommandFileValueLimit, 'c'));
}

}  // namespace
}  // namespace nodequest
