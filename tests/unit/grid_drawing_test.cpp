#include "ui/grid_drawing.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

using namespace shift_state;

class GridDrawingTest : public ::testing::Test {
  protected:
    GridDrawingTest() : grid(9, 5) {}

    CellRole role(int column, int row, bool startup = false) const {
        return DrawCell(selection, startup, grid, column, row, {}).role;
    }

    GridModel grid;
    GridSelection selection;
};

TEST_F(GridDrawingTest, BlankRowIsHighlightedBeforeTheFirstSearch) {
    grid.setCell(2, 1, "first");
    const auto drawing = DrawCell(selection, true, grid, 2, 3, {});
    EXPECT_EQ(drawing, (CellDrawing{CellRole::Highlight, 1, false}));
    EXPECT_EQ(role(0, 0, true), CellRole::InactiveCaption);
    EXPECT_EQ(role(2, 0, true), CellRole::Default);
}

TEST_F(GridDrawingTest, RolesAfterClicks) {
    selection.mousePress(MouseButton::Left, 0, 1, 2, true);
    selection.mousePress(MouseButton::Left, kCtrl, 1, 3, true);
    selection.mousePress(MouseButton::Left, kCtrl, 1, 4, true);
    selection.mousePress(MouseButton::Left, kCtrl, 1, 3, true);  // removes row 3 again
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

TEST_F(GridDrawingTest, CommandResultsMissingTheirCompareTextAreBold) {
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
