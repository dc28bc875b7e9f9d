#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/grid_model.h"
#include "platform/log.h"

namespace nodequest {

// One entry of the selection list: a grid cell whose row is a selected device row.
struct tRowSelected {
    int column;
    int row;

    bool operator==(const tRowSelected&) const = default;
};

// Shift-state bits of mouse and key events.
namespace shift_state {
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kLeftHeld = 8;
}  // namespace shift_state

enum class MouseButton { Left, Right, Middle };
enum class ArrowKey { Up, Down, Left, Right };

// The device grid's selection and navigation state, driven by the grid's mouse, key and wheel events
// with their (column, row) hit-test results (-1 outside any cell). Other code reads the selection list,
// the current row and the highlight state for drawing. After every event the current row is one of the
// selected rows (0 when none is selected), so single-device commands act on a row drawn as selected.
class GridSelection {
  public:
    const std::vector<tRowSelected>& selected() const { return m_selected; }
    int currentRow() const { return m_currentRow; }
    tRowSelected currentCell() const { return m_currentCell; }
    tRowSelected cursorCell() const { return m_cursorCell; }
    int rangeAnchor() const { return m_rangeAnchor; }
    std::optional<int> releasedRow() const { return m_releasedRow; }
    bool releasedFlag() const { return m_releasedFlag; }
    bool modifierFlag() const { return m_modifierFlag; }
    std::optional<tRowSelected> lastReleasedCell() const { return m_lastReleased; }
    bool menuAttached() const { return m_menuAttached; }
    int sortColumn() const { return m_sortColumn; }
    bool descending() const { return m_descending; }
    bool isSelected(int row) const;

    void setSortColumn(int column) { m_sortColumn = column; }

    // The grid's cell selection: row 0 or less detaches the context menu; otherwise the row becomes the
    // current row, the menu is attached and "ARow(%d) ACol(%d) IP(%s)" is logged.
    void selectCell(int column, int row, const GridModel& grid, Log& log);

    void mousePress(MouseButton button, int shift, int column, int row, bool foundFlag);
    // Left release on the title row, while no device command runs, flips the direction and sorts.
    void mouseRelease(MouseButton button, int shift, int column, int row, GridModel& grid,
                      bool operationRunning);
    void mouseMove(int shift, int column, int row);
    void keyDown(ArrowKey key, int shift, int rowCount);
    void wheel(bool down, int rowCount);

    // A search sorted its rows ascending by the sort column: the next header click sorts descending.
    void searchSorted() { m_descending = false; }
    // Nothing selected any more, and no current row.
    void clearList();

  private:
    void startEvent(int shift);
    void startSelection(int column, int row);
    void selectRange(int column, int row);
    void toggleRow(int shift, int row);
    void selectCursorAlone();
    void moveCursor(bool down, int rowCount);
    void keepCurrentRowSelected();

    std::vector<tRowSelected> m_selected;
    tRowSelected m_currentCell{0, 0};
    int m_currentRow = 1;
    tRowSelected m_cursorCell{0, 0};
    int m_rangeAnchor = 0;
    std::optional<int> m_releasedRow;
    bool m_releasedFlag = false;
    std::optional<std::size_t> m_dragEntry;
    bool m_modifierFlag = false;
    std::optional<tRowSelected> m_lastReleased;
    bool m_menuAttached = false;
    int m_sortColumn = 0;
    bool m_descending = false;
};

}  // namespace nodequest
