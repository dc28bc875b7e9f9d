#include "ui/command_columns.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(CommandColumns, StartupCases) {
    struct Case {
        const char* name;
        std::optional<CommandFileSummary> file;
        bool commandFileMode;
        std::vector<std::string> lastTitles;  // from column 7
        std::size_t columnCount;
        std::string familyWord;
        std::string buttonCaption;
        bool error;
    };
    const Case cases[] = {
        {"no file", std::nullopt, false, {"Firmware"}, 8, "Orvantech", "Get FW Ver.", false},
        {"only a button name",
         CommandFileSummary{false, "Query", "", {}},
         true,
         {},
         7,
         "Orvantech",
         "Query",
         false},
        {"sections and header",
         CommandFileSummary{false, "", "Acme", {"Date", "Time"}},
         true,
         {"Date", "Time"},
         9,
         "Acme",
         "",
         false},
        {"broken second section",
         CommandFileSummary{true, "Query", "Acme", {"Date"}},
         false,
         {"Firmware"},
         8,
         "Orvantech",
         "Get FW Ver.",
         true},
    };
    const MessageCatalogue catalogue;
    for (const Case& c : cases) {
        const auto columns = StartupColumns(c.file, catalogue);
        EXPECT_EQ(columns.commandFileMode, c.commandFileMode) << c.name;
        ASSERT_EQ(columns.titles.size(), c.columnCount) << c.name;
        EXPECT_EQ(std::vector<std::string>(columns.titles.begin() + 7, columns.titles.end()), c.lastTitles)
            << c.name;
        EXPECT_EQ(columns.titles[6], "MAC") << c.name;
        EXPECT_EQ(columns.familyWord, c.familyWord) << c.name;
        EXPECT_EQ(columns.buttonCaption, c.buttonCaption) << c.name;
        EXPECT_EQ(columns.errorMessage.has_value(), c.error) << c.name;
        EXPECT_EQ(columns.sectionNames.size(), c.columnCount - 7 - (c.commandFileMode ? 0 : 1)) << c.name;
    }
}

TEST(CommandColumns, FormatErrorShowsTheExample) {
    const auto columns = StartupColumns(CommandFileSummary{true, "", "", {}}, MessageCatalogue());
    ASSERT_TRUE(columns.errorMessage.has_value());
    EXPECT_EQ(
        *columns.errorMessage,
        "NodequestGetConfig.txt Format Error.\nExample:\n[Date]\nCommand:/cgi-bin/admin/date.cgi?action=get\n"
        "ReplyFilter:None\nCompare:None");
}

}  // namespace
}  // namespace nodequest
