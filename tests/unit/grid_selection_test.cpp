/*
 * Drives GridSelection, the grid's row-selection state, with scripted mouse presses, releases,
 * moves, arrow keys and wheel turns. It checks the selected rows and their order, the cursor and
 * release marks, the current row, whether the context menu is attached, and header-click sorting.
 * Every scripted case runs in order through run on a fresh selection and a seven-row grid whose
 * row 0 is the title, so rows 1 to 6 hold data. A release on row 0 is a header click that sorts
 * the grid by the clicked column.
 */
#include "ui/grid_selection.h"

#include <gtest/gtest.h>

#include "ui/grid_sort.h"

namespace nodequest {
namespace {

using namespace shift_state;

// Kinds of scripted input that run dispatches.
enum class Kind { Press, Release, Move, Key, Wheel };

// The defaults make a left-button event on column 1 with no modifier. The key field is read only
// by Key and Wheel events, where Down means a downward wheel turn.
struct Event {
    Kind kind;
    int shift = 0;
    int column = 1;
    int row = 0;
    MouseButton button = MouseButton::Left;
    ArrowKey key = ArrowKey::Down;
};

Event press(int row, int shift = 0, int column = 1) {
    return {Kind::Press, shift, column, row};
}
// The default shift state holds the left button, so a plain move is a drag.
Event move(int row, int shift = kLeftHeld) {
    return {Kind::Move, shift, 1, row};
}
Event key(ArrowKey arrow, int shift = 0) {
    return {Kind::Key, shift, 0, 0, MouseButton::Left, arrow};
}

// Counts the title row too; keyDown and wheel get it so they stop at row 6.
constexpr int kRowCount = 7;

void run(GridSelection& selection, GridModel& grid, const std::vector<Event>& events) {
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Press:
                // The true argument lets a right press attach the context menu, as the
                // cell-selection test checks.
                selection.mousePress(e.button, e.shift, e.column, e.row, true);
                break;
            case Kind::Release:
                // False says no command is running; true would block header sorting.
                selection.mouseRelease(e.button, e.shift, e.column, e.row, grid, false);
                break;
            case Kind::Move:
                selection.mouseMove(e.shift, e.column, e.row);
                break;
            case Kind::Key:
                selection.keyDown(e.key, e.shift, kRowCount);
                break;
            case Kind::Wheel:
                // The wheel takes true for a downward turn.
                selection.wheel(e.key == ArrowKey::Down, kRowCount);
                break;
        }
    }
}

// Keeps the selection's own order, which the cases check: a backward shift range lists its anchor
// first.
std::vector<int> rowsOf(const GridSelection& selection) {
    std::vector<int> rows;
    for (const auto& entry : selection.selected()) {
        rows.push_back(entry.row);
    }
    return rows;
}

TEST(GridSelection, SequencesSelectRows) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<int> rows;
    };
    // The anchor is the last row pressed plainly or with ctrl. A shift press replaces the list
    // with the range from the anchor, but on the anchor itself it keeps the list. Row 0 clears the
    // list on a plain press but not with ctrl; row -1 and the right button change nothing. Arrows
    // and the wheel collapse the list to one row a step from the last selected one, clamped to
    // rows 1 to 6. With nothing selected an arrow starts at row 1, and ctrl makes an arrow do
    // nothing.
    const Case cases[] = {
        {"plain click", {press(3)}, {3}},
        {"plain click replaces", {press(3), press(1)}, {1}},
        {"ctrl adds", {press(2), press(4, kCtrl)}, {2, 4}},
        {"ctrl toggles off", {press(2), press(4, kCtrl), press(2, kCtrl)}, {4}},
        {"shift range up from anchor", {press(2), press(5, kShift)}, {2, 3, 4, 5}},
        {"shift range down keeps anchor", {press(2), press(5, kShift), press(1, kShift)}, {2, 1}},
        {"shift on the anchor keeps the list", {press(2), press(4, kCtrl), press(4, kShift)}, {2, 4}},
        {"shift with empty selection", {press(4, kShift)}, {4}},
        {"shift range after ctrl uses ctrl's row as anchor",
         {press(2), press(4, kCtrl), press(6, kShift)},
         {4, 5, 6}},
        {"drag without shift follows the pointer", {press(2), move(3), move(4)}, {4}},
        {"drag with shift sweeps rows",
         {press(2), move(3, kLeftHeld | kShift), move(4, kLeftHeld | kShift)},
         {2, 3, 4}},
        {"move without the button does nothing", {press(2), move(4, 0)}, {2}},
        {"title row plain click empties", {press(2), press(0)}, {}},
        {"title row ctrl click keeps", {press(2), press(0, kCtrl)}, {2}},
        {"outside any cell keeps", {press(2), press(-1)}, {2}},
        {"right button keeps", {press(2), Event{Kind::Press, 0, 1, 4, MouseButton::Right}}, {2}},
        {"down key", {press(2), key(ArrowKey::Down)}, {3}},
        {"up key stops at row 1", {press(1), key(ArrowKey::Up), key(ArrowKey::Left)}, {1}},
        {"down key stops at the last row", {press(6), key(ArrowKey::Down), key(ArrowKey::Right)}, {6}},
        {"ctrl arrow does nothing", {press(2), key(ArrowKey::Down, kCtrl)}, {2}},
        {"arrow from title row starts at row 1", {key(ArrowKey::Down)}, {1}},
        {"wheel down", {press(2), Event{Kind::Wheel, 0, 0, 0, MouseButton::Left, ArrowKey::Down}}, {3}},
        {"wheel up",
         {press(3), press(5, kCtrl), Event{Kind::Wheel, 0, 0, 0, MouseButton::Left, ArrowKey::Up}},
         {4}},
    };
    // A fresh selection and grid per case, so no state carries over.
    for (const Case& c : cases) {
        GridSelection selection;
        GridModel grid(8, kRowCount);
        run(selection, grid, c.events);
        EXPECT_EQ(rowsOf(selection), c.rows) << c.name;
    }
}

TEST(GridSelection, CtrlRemovalMarksTheReleasedRowUntilThePlainClick) {
    GridSelection selection;
    GridModel grid(8, kRowCount);
    // Removing row 2 with ctrl marks it as the released row; the next plain click clears the flag.
    run(selection, grid, {press(2), press(4, kCtrl), press(2, kCtrl)});
    EXPECT_EQ(selection.releasedRow(), 2);
    EXPECT_TRUE(selection.releasedFlag());
    run(selection, grid, {press(5)});
    EXPECT_FALSE(selection.releasedFlag());
}

TEST(GridSelection, CursorAndReleaseState) {
    GridSelection selection;
    GridModel grid(8, kRowCount);
    run(selection, grid, {press(3, 0, 0)});
    EXPECT_EQ(selection.cursorCell(), (tRowSelected{0, 0}));  // column 0 does not move the cursor
    // After a press on column 2 of row 3 and a release outside any cell, the cursor and last
    // released cell agree, and the anchor is the pressed row 3.
    run(selection, grid, {press(3, 0, 2), Event{Kind::Release, 0, -1, -1}});
    EXPECT_EQ(selection.cursorCell(), (tRowSelected{1, 6}));
    EXPECT_EQ(selection.lastReleasedCell(), (tRowSelected{1, 6}));
    EXPECT_EQ(selection.rangeAnchor(), 3);
}

TEST(GridSelection, CellSelectionSetsCurrentRowAndMenu) {
    GridSelection selection;
    GridModel grid(8, kRowCount);
    grid.setCell(3, 4, "10.0.0.4");
    Log log;
    // selectCell takes the column, then the row. It makes row 4 current, attaches the menu and
    // logs the row, the column and the ip from column 3.
    selection.selectCell(2, 4, grid, log);
    EXPECT_EQ(selection.currentRow(), 4);
    EXPECT_TRUE(selection.menuAttached());
    EXPECT_TRUE(log.contains("ARow(4) ACol(2) IP(10.0.0.4)\n"));
    // Selecting in the title row keeps the current row but detaches the menu.
    selection.selectCell(2, 0, grid, log);
    EXPECT_EQ(selection.currentRow(), 4);
    EXPECT_FALSE(selection.menuAttached());
    // The last argument decides whether a right press attaches the menu.
    selection.mousePress(MouseButton::Right, 0, 1, 3, false);
    EXPECT_FALSE(selection.menuAttached());
    selection.mousePress(MouseButton::Right, 0, 1, 3, true);
    EXPECT_TRUE(selection.menuAttached());
}

TEST(GridSelection, HeaderClicksAfterSearchSortDescendingThenFlip) {
    GridModel grid(8, 4);
    const char* const ips[] = {"10.0.0.10", "10.0.0.2", "10.0.0.3"};
    for (int row = 1; row <= 3; ++row) {
        grid.setCell(3, row, ips[row - 1]);
        // Column 0 gets "c", "b" and "a" for rows 1 to 3, so an ascending sort brings "a" to the
        // top.
        grid.setCell(0, row, std::string(1, static_cast<char>('d' - row)));
    }
    GridSelection selection;
    selection.mouseRelease(MouseButton::Left, 0, 3, 0, grid, false);  // a header click before the search
    SortGrid(grid, 3, false);                                         // the search's own sort
    // Tells the selection the grid is already ascending, so the next header click on column 3
    // sorts descending instead of repeating the search's order.
    selection.searchSorted();
    EXPECT_EQ(grid.cell(3, 1), "10.0.0.2");
    selection.mouseRelease(MouseButton::Left, 0, 3, 0, grid, false);
    EXPECT_TRUE(selection.descending());
    EXPECT_EQ(grid.cell(3, 1), "10.0.0.10");
    // A click on another column starts again ascending.
    selection.mouseRelease(MouseButton::Left, 0, 0, 0, grid, false);
    EXPECT_FALSE(selection.descending());
    EXPECT_EQ(selection.sortColumn(), 0);
    EXPECT_EQ(grid.cell(0, 1), "a");
    // Neither a running command nor the right button changes the sort column.
    selection.mouseRelease(MouseButton::Left, 0, 3, 0, grid, true);  // a running command blocks sorting
    EXPECT_EQ(selection.sortColumn(), 0);
    selection.mouseRelease(MouseButton::Right, 0, 3, 0, grid, false);
    EXPECT_EQ(selection.sortColumn(), 0);
}

}  // namespace
}  // namespace nodequest
