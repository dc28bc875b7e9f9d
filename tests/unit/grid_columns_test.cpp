/*
 * Tests the grid's column layout: the titles with and without command-result columns, the design
 * widths, each column's share of the total width, resizing by those shares, and widening narrow
 * columns to their minimums.
 */
#include "ui/grid_columns.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(GridColumns, TitlesWithAndWithoutCommandColumns) {
    const MessageCatalogue catalogue;
    const std::vector<std::string> defaults = {"Model", "Project", "Name", "IP",
                                               "Port",  "Netmask", "MAC",  "Firmware"};
    // Without command columns the extra titles are ignored. With them they replace the last
    // default title, and with none given the list is one title short.
    EXPECT_EQ(GridTitles(catalogue, false, {"ignored"}), defaults);
    auto withCommands = defaults;
    withCommands.back() = "Date";
    EXPECT_EQ(GridTitles(catalogue, true, {"Date"}), withCommands);
    EXPECT_EQ(GridTitles(catalogue, true, {}).size(), 7u);
}

TEST(GridColumns, WriteTitlesSetsColumnCount) {
    GridModel grid;
    WriteTitles(grid, {"A", "B", "C"});
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.cell(2, 0), "C");
}

TEST(GridColumns, DesignWidthsAndShares) {
    EXPECT_EQ(DesignColumnWidths(false, 3), (std::vector<int>{109, 120, 169, 97, 27, 95, 142, 111}));
    // Without command columns the count is ignored; with them the last width gives way to that
    // many columns of 64.
    EXPECT_EQ(DesignColumnWidths(true, 2), (std::vector<int>{109, 120, 169, 97, 27, 95, 142, 64, 64}));
    EXPECT_EQ(DesignColumnWidths(true, 0).size(), 7u);
    Log log;
    EXPECT_TRUE(ColumnShares({0, 0}, log).empty());
    log.clear();
    const auto shares = ColumnShares({100, 300}, log);
    // Logs each width with the running total, then each width with the total and its share: 100 of
    // 400 is 0.25. All-zero widths give no shares.
    EXPECT_EQ(log.text(),
              "Col[0] - (100, 100)\nCol[1] - (300, 400)\nCol[0] - (100, 400, 0.250000)\n"
              "Col[1] - (300, 400, 0.750000)\n");
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_FLOAT_EQ(shares[0], 0.25f);
    EXPECT_FLOAT_EQ(shares[1], 0.75f);
}

TEST(GridColumns, ResizeFollowsSharesAndScrollBar) {
    const std::vector<float> shares = {0.25f, 0.75f, 0.0f};
    const std::vector<int> widths = {10, 10, 33};
    // Each new width is its share of the width, 0.25 of 1000 being 250, and a zero share keeps the
    // old width. With 11 against 10 the widths come from 980, so 0.25 gives 245. Empty shares keep
    // every width.
    EXPECT_EQ(ResizedColumnWidths(shares, widths, 1000, 5, 10), (std::vector<int>{250, 750, 33}));
    EXPECT_EQ(ResizedColumnWidths(shares, widths, 1000, 11, 10), (std::vector<int>{245, 735, 33}));
    EXPECT_EQ(ResizedColumnWidths({}, widths, 1000, 5, 10), widths);
}

TEST(WithMinimumWidths, NarrowColumnsWidenAtTheExpenseOfRoomyOnes) {
    struct Case {
        std::vector<int> widths;
        std::vector<int> minimums;
        std::vector<int> expected;
    };
    // In the first case the fifth column needs 18 more, taken from the third, which has the most
    // room above its minimum (169 - 40 = 129).
    const Case cases[] = {
        {{109, 120, 169, 97, 27}, {40, 50, 40, 20, 45}, {109, 120, 151, 97, 45}},
        {{100, 100}, {10, 10}, {100, 100}},
        {{30, 20}, {40, 40}, {40, 40}},  // no room anywhere: the row grows
        {{60, 10}, {50, 30}, {50, 30}},  // the room there is, and then the row grows
        {{100, 10, 90}, {0, 30}, {80, 30, 90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithMinimumWidths(c.widths, c.minimums), c.expected);
    }
}

}  // namespace
}  // namespace nodequest
