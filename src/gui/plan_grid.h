#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "common/grid_model.h"

namespace nodequest::gui {

// A copy of a plan's cells as a Qt table: rows 1.. are the table's rows, row 0 the header.
class PlanTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const GridModel& cells() const { return m_cells; }
    // Shows these cells with the header of `sortColumn` marked.
    void show(const GridModel& cells, int sortColumn);
    void setCell(int column, int row, const std::string& text);

  private:
    GridModel m_cells{1, 1};
    int m_sortColumn = 0;
};

// `StringGrid1` of the batch dialog: not editable, a header click asks for a sort. It shows the columns it
// has widths for, the last one taking the room left.
class PlanGrid : public QTableView {
    Q_OBJECT
  public:
    PlanGrid(const std::vector<int>& columnWidths, QWidget* parent = nullptr);

    PlanTableModel& planModel() { return m_model; }

  signals:
    void headerClicked(int column);

  private:
    void applyWidths();

    PlanTableModel m_model;
    std::vector<int> m_widths;
};

}  // namespace nodequest::gui
