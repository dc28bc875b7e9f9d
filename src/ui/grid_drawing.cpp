/*
 * Decides how each grid cell is drawn: its colour role from the selection and the start-up flag,
 * the row whose text it shows, and whether a command result is drawn bold because it lacks its
 * column's compare text. DrawCell works out the text row first, and bolding is then judged against
 * that row.
 */
#include "ui/grid_drawing.h"

#include "discovery/reply_parser.h"

namespace nodequest {
namespace {

// The highlight shows exactly the selected rows, the rows every command acts on.
CellRole roleOf(const GridSelection& selection, bool startupFlag, int column, int row) {
    if (row > 0 && (startupFlag || selection.isSelected(row))) {
        return CellRole::Highlight;
    }
    if (row > 0 && selection.releasedRow() == row && selection.releasedFlag()) {
        return CellRole::ButtonFace;
    }
    if (row == 0 && column == selection.sortColumn()) {
        return CellRole::InactiveCaption;
    }
    return CellRole::Default;
}

bool missesCompareText(const GridModel& grid, int column, int row,
                       const std::vector<std::string>& compareTexts) {
    // Index 0 of compareTexts belongs to the column at kColFirmware, and row 0 (titles) and
    // columns before it are never bold.
    const int command = column - kColFirmware;
    if (row <= 0 || command < 0 || command >= static_cast<int>(compareTexts.size())) {
        return false;
    }
    const auto& compare = compareTexts[command];
    // An empty compare text or "None" switches the check off, so such a column is never bold.
    return !compare.empty() && compare != "None" && grid.cell(column, row).find(compare) == std::string::npos;
}

}  // namespace

CellDrawing DrawCell(const GridSelection& selection, bool startupFlag, const GridModel& grid, int column,
                     int row, const std::vector<std::string>& compareTexts) {
    CellDrawing drawing;
    drawing.role = roleOf(selection, startupFlag, column, row);
    // Before the first search every device row shows row 1's text, so bolding is judged on row 1
    // as well.
    drawing.textRow = startupFlag && row > 0 ? 1 : row;
    drawing.bold = missesCompareText(grid, column, drawing.textRow, compareTexts);
    return drawing;
}

}  // namespace nodequest
