/*
 * Tests DrawCell, which picks a cell's colour role and bold flag from the GridSelection and the
 * grid. It also checks that the highlighted rows stay the rows GridSelection hands to commands.
 * The fixture's 9 by 5 grid and selection are driven by mouse, key and wheel events, and each
 * cell's role is then read back. Row 0 holds the titles.
 */
#include "ui/grid_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace nodequest {
namespace {

using namespace shift_state;

class GridDrawingTest : public ::testing::Test {
  protected:
    GridDrawingTest() : grid(9, 5) {}

    // The role a cell gets with no compare texts; startup stands for before the first search.
    CellRole role(int column, int row, bool startup = false) const {
        return DrawCell(selection, startup, grid, column, row, {}).role;
    }

    GridModel grid;
    GridSelection selection;
};

TEST_F(GridDrawingTest, BlankRowIsHighlightedBeforeTheFirstSearch) {
    grid.setCell(2, 1, "first");
    // Before the first search, blank row 3 is drawn highlighted, while the first title cell takes
    // the caption role and the third takes the default.
    const auto drawing = DrawCell(selection, true, grid, 2, 3, {});
    EXPECT_EQ(drawing, (CellDrawing{CellRole::Highlight, 1, false}));
    EXPECT_EQ(role(0, 0, true), CellRole::InactiveCaption);
    EXPECT_EQ(role(2, 0, true), CellRole::Default);
}

TEST_F(GridDrawingTest, RolesAfterClicks) {
    selection.mousePress(MouseButton::Left, 0, 1, 2, true);
    selection.mousePress(MouseButton::Left, kCtrl, 1, 3, true);
    selection.mousePress(MouseButton::Left, kCtrl, 1, 4, true);
    // Ctrl+click toggles a row, so a second click on row 3 takes it out again.
    selection.mousePress(MouseButton::Left, kCtrl, 1, 3, true);  // removes row 3 again
    // Row 3, clicked last but no longer selected, takes the button-face role instead of the
    // default.
    const std::pair<int, CellRole> cases[] = {{1, CellRole::Default},
                                              {2, CellRole::Highlight},
                                              {3, CellRole::ButtonFace},
                                              {4, CellRole::Highlight}};
    for (const auto& [row, expected] : cases) {
        EXPECT_EQ(role(5, row), expected) << row;
    }
    EXPECT_EQ(role(0, 0), CellRole::InactiveCaption);
    EXPECT_EQ(role(1, 0), CellRole::Default);
    selection.mousePress(MouseButton::Left, 0, 1, 1, true);  // plain click: only row 1, current row
    EXPECT_EQ(role(5, 1), CellRole::Highlight);
    EXPECT_EQ(role(5, 3), CellRole::Default);
    EXPECT_EQ(role(5, 4), CellRole::Default);
}

// The rows drawn in the highlight colour, in row order.
std::vector<int> highlightedRows(const GridSelection& selection, const GridModel& grid) {
    std::vector<int> rows;
    // Column 2 stands for its whole row; row 0, the titles, is left out.
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (DrawCell(selection, false, grid, 2, row, {}).role == CellRole::Highlight) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The selected rows as the commands take them, in row order: a row listed twice counts twice.
std::vector<int> commandRows(const GridSelection& selection) {
    std::vector<int> rows;
    for (const tRowSelected& entry : selection.selected()) {
        rows.push_back(entry.row);
    }
    // Sorted to compare with highlightedRows, which is in row order; a duplicate stays and so
    // fails that comparison.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(GridDrawingTest, CtrlAddedRowAndShiftAnchorAreHighlighted) {
    selection.mousePress(MouseButton::Left, 0, 1, 2, true);
    selection.mousePress(MouseButton::Left, kCtrl, 1, 4, true);
    EXPECT_EQ(role(5, 4), CellRole::Highlight) << "the row a Ctrl+click added";
    selection.mousePress(MouseButton::Left, 0, 1, 1, true);
    selection.mousePress(MouseButton::Left, kShift, 1, 3, true);
    // Shift+click from the row of the plain click selects the range including that anchor row.
    EXPECT_EQ(highlightedRows(selection, grid), (std::vector<int>{1, 2, 3})) << "the anchor of a Shift range";
}

// Whatever the events, the highlighted rows are the rows the commands act on, and single-device commands
// act on the one highlighted row (on none when nothing is highlighted).
TEST_F(GridDrawingTest, HighlightIsAlwaysTheSelection) {
    grid = GridModel(9, 8);
    // Builds a step that clicks with the given modifiers, so each event in the list below can
    // carry a name.
    const auto click = [this](int shift, int column, int row) {
        return [=, this] { selection.mousePress(MouseButton::Left, shift, column, row, true); };
    };
    // The steps cover cases where selection and highlight could part: Shift from a row that Ctrl
    // removed, dragging onto a selected row, a title click, removing the last selected row, and a
    // command clearing the list.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"plain click", click(0, 1, 2)},
        {"ctrl adds", click(kCtrl, 1, 4)},
        {"ctrl removes", click(kCtrl, 1, 2)},
        {"move without button or modifier", [this] { selection.mouseMove(0, 1, 6); }},
        {"shift range from the removed row", click(kShift, 1, 6)},
        {"plain click", click(0, 1, 3)},
        {"shift range", click(kShift, 1, 5)},
        {"ctrl adds", click(kCtrl, 1, 1)},
        {"drag the added row onto a selected row", [this] { selection.mouseMove(kLeftHeld, 1, 4); }},
        {"drag on", [this] { selection.mouseMove(kLeftHeld, 1, 7); }},
        {"title click", click(0, 2, 0)},
        {"down key", [this] { selection.keyDown(ArrowKey::Down, 0, grid.rowCount()); }},
        {"ctrl removes the only row", click(kCtrl, 1, 2)},
        {"wheel up", [this] { selection.wheel(false, grid.rowCount()); }},
        {"selection cleared by a command", [this] { selection.clearList(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        const std::vector<int> rows = commandRows(selection);
        EXPECT_EQ(highlightedRows(selection, grid), rows) << "after: " << name;
        // With nothing selected the current row must be 0; otherwise the current row must itself
        // be selected, since single-device commands act on it.
        if (rows.empty()) {
            EXPECT_EQ(selection.currentRow(), 0) << "after: " << name;
        } else {
            EXPECT_TRUE(selection.isSelected(selection.currentRow())) << "after: " << name;
        }
    }
}

TEST_F(GridDrawingTest, CommandResultsMissingTheirCompareTextAreBold) {
    // A column 7 cell holding none of the compare texts is bold: "Failed" contains neither "OK"
    // nor "None". Column 8, row 0, column 6 and an empty compare list give no bold here.
    const std::vector<std::string> compares = {"OK", "None"};
    grid.setCell(7, 1, "Reply OK");
    grid.setCell(7, 2, "Failed");
    grid.setCell(8, 2, "anything");
    EXPECT_FALSE(DrawCell(selection, false, grid, 7, 1, compares).bold);
    EXPECT_TRUE(DrawCell(selection, false, grid, 7, 2, compares).bold);
    EXPECT_FALSE(DrawCell(selection, false, grid, 8, 2, compares).bold);
    EXPECT_FALSE(DrawCell(selection, false, grid, 7, 0, compares).bold);
    EXPECT_FALSE(DrawCell(selection, false, grid, 6, 2, compares).bold);
    EXPECT_FALSE(DrawCell(selection, false, grid, 7, 2, {}).bold);
}

}  // namespace
}  // namespace nodequest
