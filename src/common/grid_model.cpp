/*
 * Keeps the shown counts apart from the stored cells: the counts are clamped to at least 1, while
 * setCell grows the jagged [row][column] store on demand and cell answers any unstored position
 * with a shared empty string.
 */
#include "common/grid_model.h"

#include <algorithm>

namespace nodequest {

GridModel::GridModel(int columnCount, int rowCount)
    : m_columnCount(std::max(columnCount, 1)), m_rowCount(std::max(rowCount, 1)) {}

void GridModel::setColumnCount(int count) {
    m_columnCount = std::max(count, 1);
}

void GridModel::setRowCount(int count) {
    m_rowCount = std::max(count, 1);
}

const std::string& GridModel::cell(int column, int row) const {
    static const std::string kEmpty;
    if (row < 0 || column < 0 || row >= static_cast<int>(m_cells.size()) ||
        column >= static_cast<int>(m_cells[row].size())) {
        return kEmpty;
    }
    return m_cells[row][column];
}

void GridModel::setCell(int column, int row, std::string_view text) {
    if (row < 0 || column < 0) {
        return;
    }
    ensure(column, row);
    m_cells[row][column] = std::string(text);
}

void GridModel::clearRows(int rowCount) {
    // Row 0, the titles, is kept; the rows below are dropped, not blanked.
    if (m_cells.size() > 1) {
        m_cells.resize(1);
    }
    setRowCount(rowCount);
}

void GridModel::ensure(int column, int row) {
    if (static_cast<int>(m_cells.size()) <= row) {
        m_cells.resize(row + 1);
    }
    // Only the touched row is widened, so rows keep their own lengths, which is why cell checks
    // each row's size.
    auto& cells = m_cells[row];
    if (static_cast<int>(cells.size()) <= column) {
        cells.resize(column + 1);
    }
}

}  // namespace nodequest
