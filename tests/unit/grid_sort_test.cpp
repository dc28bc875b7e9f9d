/*
 * Checks SortGrid, which reorders the data rows of a GridModel, row 1 onward, by one column,
 * ascending or descending, and moves each row whole. The column decides the comparison: column 3
 * compares dotted addresses part by part, column 4 compares numbers, and text columns ignore
 * letter case and follow the collation of a locale that can be passed in. A grid with fewer than
 * two data rows is left unchanged.
 */
#include "ui/grid_sort.h"

#include <gtest/gtest.h>

#include <locale>
#include <vector>

namespace nodequest {
namespace {

// A grid of eight columns whose rows differ in the given column only by the given texts.
GridModel gridWith(int column, const std::vector<std::string>& values) {
    // Row 0 is the title; column 7 tags each row with its starting position so whole-row moves can
    // be checked.
    GridModel grid(8, static_cast<int>(values.size()) + 1);
    for (int row = 1; row <= static_cast<int>(values.size()); ++row) {
        grid.setCell(column, row, values[row - 1]);
        grid.setCell(7, row, "tag" + std::to_string(row));
    }
    return grid;
}

// Collects the column from row 1 down, leaving out the title.
std::vector<std::string> columnOf(const GridModel& grid, int column) {
    std::vector<std::string> cells;
    for (int row = 1; row < grid.rowCount(); ++row) {
        cells.push_back(grid.cell(column, row));
    }
    return cells;
}

TEST(GridSort, OrdersEachColumnByItsKind) {
    struct Case {
        int column;
        bool descending;
        std::vector<std::string> values;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {3, false, {"10.0.0.10", "10.0.0.2", "9.255.0.1"}, {"9.255.0.1", "10.0.0.2", "10.0.0.10"}},
        {3, true, {"10.0.0.10", "10.0.0.2", "192.168.0.1"}, {"192.168.0.1", "10.0.0.10", "10.0.0.2"}},
        {4, false, {"8080", "80", "443"}, {"80", "443", "8080"}},
        {0, false, {"beta", "Alpha", "gamma"}, {"Alpha", "beta", "gamma"}},
        {2, true, {"beta", "Alpha", "gamma"}, {"gamma", "beta", "Alpha"}},
    };
    for (const Case& c : cases) {
        GridModel grid = gridWith(c.column, c.values);
        SortGrid(grid, c.column, c.descending);
        EXPECT_EQ(columnOf(grid, c.column), c.expected) << "column " << c.column;
    }
}

TEST(GridSort, TextIgnoresTheCaseOfEveryLetter) {
    // The accented capitals differ from "émile" only in case, so the trailing letters A, B and C
    // decide.
    GridModel grid = gridWith(2, {"Émile B", "ÉMILE C", "émile A"});
    SortGrid(grid, 2, false);
    EXPECT_EQ(columnOf(grid, 2), (std::vector<std::string>{"émile A", "Émile B", "ÉMILE C"}));
}

// German dictionary order for the test: "ä" sorts just after "a", everything else by code point.
class UmlautAfterA : public std::collate<wchar_t> {
  protected:
    // Maps each character to a weight of twice its code point, except "ä", which gets 2·'a'+1. It
    // then compares the weight lists lexicographically and returns -1, 0 or 1 as std::collate
    // expects.
    int do_compare(const wchar_t* low1, const wchar_t* high1, const wchar_t* low2,
                   const wchar_t* high2) const override {
        const auto weights = [](const wchar_t* low, const wchar_t* high) {
            std::vector<int> weights;
            for (; low != high; ++low) {
                // For example, "a" weighs 194, "ä" 195 and "b" 196, so "ä" falls between them.
                weights.push_back(*low == L'\u00e4' ? 2 * L'a' + 1 : 2 * *low);
            }
            return weights;
        };
        const auto first = weights(low1, high1);
        const auto second = weights(low2, high2);
        return first < second ? -1 : second < first ? 1 : 0;
    }
};

TEST(GridSort, TextFollowsTheCollationOfTheLocale) {
    // The new locale copies UserLocale but swaps in this collate facet; a facet created with the
    // default reference count of 0 is deleted by the locale.
    const std::locale german(UserLocale(), new UmlautAfterA);
    GridModel grid = gridWith(0, {"Zebra", "Ärmel", "apfel", "ärger"});
    SortGrid(grid, 0, false, german);
    // This facet alone weighs "Ä" (0xC4, so 392) above "Z" (180), so the order shown holds only if
    // letters reach it folded to lower case. "apfel" beats "ärger" by 194 against 195.
    EXPECT_EQ(columnOf(grid, 0), (std::vector<std::string>{"apfel", "ärger", "Ärmel", "Zebra"}));
}

TEST(GridSort, RowsMoveWhole) {
    GridModel grid = gridWith(2, {"b@x\nline", "a"});
    SortGrid(grid, 2, false);
    EXPECT_EQ(columnOf(grid, 2), (std::vector<std::string>{"a", "b@x\nline"}));
    EXPECT_EQ(columnOf(grid, 7), (std::vector<std::string>{"tag2", "tag1"}))
        << "a cell holding the key separator or a line break keeps its row together";
}

TEST(GridSort, FewerThanTwoRowsStayAsTheyAre) {
    GridModel grid = gridWith(0, {"only"});
    // A single data row stays put even when descending order is asked for.
    SortGrid(grid, 0, true);
    EXPECT_EQ(columnOf(grid, 0), std::vector<std::string>{"only"});
}

}  // namespace
}  // namespace nodequest
