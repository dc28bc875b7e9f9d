#pragma once

#include <string>
#include <vector>

#include "common/grid_model.h"
#include "ui/grid_selection.h"

namespace nodequest {

// The colour a grid cell is drawn in.
enum class CellRole {
    Highlight,        // system highlight, white text
    ButtonFace,       // button face, black text
    InactiveCaption,  // inactive-caption gradient, black text (title of the sort column)
    Default,          // the grid's own drawing
};

struct CellDrawing {
    CellRole role = CellRole::Default;
    int textRow = 0;    // the row whose text the cell shows
    bool bold = false;  // the text is drawn again in bold: a command result that misses its compare text

    bool operator==(const CellDrawing&) const = default;
};

// How one cell is drawn; the first matching rule wins: before the first search every device row shows
// row 1 highlighted; selected rows are highlighted; a row just removed by Ctrl+click is button face; the
// sort column's title is the inactive caption colour. `compareTexts` holds the compare text of each
// command column (column 7 onwards).
CellDrawing DrawCell(const GridSelection& selection, bool startupFlag, const GridModel& grid, int column,
                     int row, const std::vector<std::string>& compareTexts);

}  // namespace nodequest
