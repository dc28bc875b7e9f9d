/*
 * Implements the grid's selection handlers. Each mouse and key handler first calls startEvent,
 * which records whether Shift or Ctrl is held. The handlers then update the selection list, the
 * current cell, the cursor cell and the range anchor. The press, move, key and wheel handlers that
 * change the list finish with keepCurrentRowSelected. A press selects by range or by toggling, a
 * drag extends the selection, a release on the title row sorts, and the arrow keys and the wheel
 * move the cursor and select its row alone.
 */
#include "ui/grid_selection.h"

#include <algorithm>

#include "discovery/reply_parser.h"
#include "ui/grid_sort.h"

namespace nodequest {

bool GridSelection::isSelected(int row) const {
    return std::any_of(m_selected.begin(), m_selected.end(),
                       [row](const tRowSelected& entry) { return entry.row == row; });
}

void GridSelection::selectCell(int column, int row, const GridModel& grid, Log& log) {
    // Row 0 is the title row and -1 lies outside any cell; neither gets the context menu.
    if (row <= 0) {
        m_menuAttached = false;
        return;
    }
    // Only the current row changes here, not the list, and keepCurrentRowSelected is not called.
    m_currentRow = row;
    m_menuAttached = true;
    log.printf("ARow(%d) ACol(%d) IP(%s)\n", row, column, grid.cell(kColIp, row).c_str());
}

void GridSelection::startEvent(int shift) {
    // When this flag is set, toggleRow keeps the existing list instead of starting over.
    m_modifierFlag = (shift & (shift_state::kShift | shift_state::kCtrl)) != 0;
    if (shift & shift_state::kShift) {
        // With the drag entry gone, a following drag appends rows instead of overwriting one.
        m_dragEntry.reset();
    }
}

void GridSelection::startSelection(int column, int row) {
    m_currentCell = {column, row};
    // A later Shift+click selects the range from this row.
    m_rangeAnchor = row;
    m_releasedRow.reset();
}

void GridSelection::clearList() {
    m_selected.clear();
    // The drag entry is an index into the list, so it must not outlive the entries.
    m_dragEntry.reset();
    keepCurrentRowSelected();
}

// The current row follows the selection: when it left the list the newest entry takes its place.
void GridSelection::keepCurrentRowSelected() {
    if (m_selected.empty()) {
        m_currentRow = 0;
    } else if (!isSelected(m_currentRow)) {
        // For example, current row 4 with the list [2, 7] becomes current row 7.
        m_currentRow = m_selected.back().row;
    }
}

// Shift+click: the rows from the anchor to the clicked row, in that order; the anchor stays.
void GridSelection::selectRange(int column, int row) {
    // Shift+click on the anchor itself only moves the current cell and leaves the list as it is.
    if (m_rangeAnchor == row) {
        m_currentCell = {column, row};
        return;
    }
    clearList();
    // Anchor 5 clicked at row 2 gives step -1 and the list 5, 4, 3, 2. Shift+click on the title
    // row walks down to row 0 and leaves the list empty.
    const int step = m_rangeAnchor > row ? -1 : 1;
    for (int each = m_rangeAnchor;; each += step) {
        m_currentCell = {each, each};
        if (row != 0) {
            m_selected.push_back(m_currentCell);
        }
        if (each == row) {
            break;
        }
    }
}

// A click that is not a range: plain clicks start over, Ctrl+click on a selected row removes it (the
// released row), any other click on a device row adds the current cell.
void GridSelection::toggleRow(int shift, int row) {
    if (!m_modifierFlag) {
        clearList();
    }
    const auto before = m_selected.size();
    // After a plain click the list was just cleared, so only a Ctrl or Shift click can find the
    // row here and remove it.
    std::erase_if(m_selected, [row](const tRowSelected& entry) { return entry.row == row; });
    if (m_selected.size() != before) {
        m_dragEntry.reset();
        if (!(shift & shift_state::kShift)) {
            m_releasedRow = row;
            m_releasedFlag = true;
        }
        return;
    }
    // A plain click on the title row ends with nothing selected.
    if (row != 0) {
        m_releasedFlag = false;
        m_selected.push_back(m_currentCell);
        if (shift & shift_state::kShift) {
            m_dragEntry.reset();
        } else {
            // A drag that follows overwrites this entry. For example, with [1] selected,
            // Ctrl+click on row 5 gives [1, 5], and dragging to row 6 gives [1, 6].
            m_dragEntry = m_selected.size() - 1;
        }
    }
}

void GridSelection::mousePress(MouseButton button, int shift, int column, int row, bool foundFlag) {
    startEvent(shift);
    // A right press on a found device row attaches the context menu again after selectCell
    // detached it.
    if (button == MouseButton::Right && row > 0 && foundFlag && !m_menuAttached) {
        m_menuAttached = true;
    }
    if (button != MouseButton::Left) {
        return;
    }
    // The cursor moves only onto data cells, never onto the title row or column 0.
    if (column > 0 && row > 0) {
        m_cursorCell = {column, row};
    }
    if (column < 0 || row < 0) {
        return;
    }
    if (!m_selected.empty() && (shift & shift_state::kShift)) {
        selectRange(column, row);
    } else {
        startSelection(column, row);
        toggleRow(shift, row);
    }
    keepCurrentRowSelected();
}

void GridSelection::mouseRelease(MouseButton button, int shift, int column, int row, GridModel& grid,
                                 bool operationRunning) {
    startEvent(shift);
    if (row == -1) {
        row = grid.rowCount() - 1;
        column = 1;
    }
    // Recorded for every button, before the left-button check.
    m_lastReleased = tRowSelected{column, row};
    if (button != MouseButton::Left) {
        return;
    }
    if (column > 0 && row > 0) {
        m_cursorCell = {column, row};
    }
    // The first header click turns descending on (false to true), and each later click flips it.
    // Header clicks are ignored while a device command runs.
    if (row == 0 && column >= 0 && !operationRunning) {
        m_descending = !m_descending;
        m_sortColumn = column;
        SortGrid(grid, column, m_descending);
    }
}

void GridSelection::mouseMove(int shift, int column, int row) {
    startEvent(shift);
    if (!(shift & shift_state::kLeftHeld) || column < 0 || row < 0) {
        return;
    }
    m_currentCell = {column, row};
    // The anchor becomes the pressed row, so a Shift+click after a drag ranges from where the drag
    // began.
    m_rangeAnchor = m_cursorCell.row;
    m_releasedRow.reset();
    if (row == 0) {
        return;
    }
    // Over a row that is already selected the dragged entry waits, so that no row is listed twice.
    if (isSelected(row)) {
        return;
    }
    // Without a drag entry (after a Shift press or a removal), each new row is appended.
    if (!m_dragEntry.has_value()) {
        m_selected.push_back(m_currentCell);
    } else if (*m_dragEntry < m_selected.size()) {
        m_selected[*m_dragEntry] = m_currentCell;
    }
    keepCurrentRowSelected();
}

void GridSelection::moveCursor(bool down, int rowCount) {
    int& cursorRow = m_cursorCell.row;
    // A cursor still on row 0 goes to row 1 in either direction.
    if (cursorRow == 0) {
        cursorRow = 1;
    } else if (down) {
        // With rowCount 5, a cursor on row 4 stays on 4. With no device rows it still lands on row
        // 1.
        cursorRow = std::min(cursorRow + 1, std::max(rowCount - 1, 1));
    } else {
        cursorRow = std::max(cursorRow - 1, 1);
    }
}

void GridSelection::selectCursorAlone() {
    clearList();
    m_currentCell = m_cursorCell;
    if (m_cursorCell.row != 0) {
        m_selected.push_back(m_currentCell);
    }
    keepCurrentRowSelected();
}

void GridSelection::keyDown(ArrowKey key, int shift, int rowCount) {
    startEvent(shift);
    // Ctrl+arrow moves nothing.
    if (shift & shift_state::kCtrl) {
        return;
    }
    const bool down = key == ArrowKey::Down || key == ArrowKey::Right;
    moveCursor(down, rowCount);
    if (m_cursorCell.column < 0 || m_cursorCell.row < 0) {
        return;
    }
    selectCursorAlone();
    // Down and Right keep the old anchor, so a following Shift+click still ranges from it. Up and
    // Left move the anchor to the cursor.
    if (!down) {
        m_rangeAnchor = m_cursorCell.row;
        m_releasedRow.reset();
    }
}

void GridSelection::wheel(bool down, int rowCount) {
    // No startEvent here, so the modifier flag keeps its value from the last mouse or key event.
    moveCursor(down, rowCount);
    if (m_cursorCell.column < 0 || m_cursorCell.row < 0) {
        return;
    }
    selectCursorAlone();
    m_rangeAnchor = m_cursorCell.row;
    m_releasedRow.reset();
}

}  // namespace nodequest
