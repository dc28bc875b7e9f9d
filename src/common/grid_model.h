#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// The device grid as plain data: rows of text cells addressed (column, row), row 0 holding the column
// titles, and a row count that may be smaller than the rows kept (cells of rows beyond it stay stored
// but are not shown, as in a string grid).
class GridModel {
  public:
    explicit GridModel(int columnCount = 8, int rowCount = 2);

    int columnCount() const { return m_columnCount; }
    int rowCount() const { return m_rowCount; }
    void setColumnCount(int count);
    void setRowCount(int count);

    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string_view text);

    // Empties every cell below the title row and sets the row count.
    void clearRows(int rowCount);

  private:
    void ensure(int column, int row);

    int m_columnCount;
    int m_rowCount;
    std::vector<std::vector<std::string>> m_cells;  // [row][column]
};

}  // namespace nodequest
