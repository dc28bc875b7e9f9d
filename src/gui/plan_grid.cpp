/*
 * Shows a GridModel's cells as a read-only Qt table. PlanTableModel serves grid row 0 as the
 * horizontal header and grid rows 1 onward as table rows, and PlanGrid is the view over it. show
 * replaces the cells wholesale, but resets the model only when the row or column count changes.
 * setCell updates one cell in place. After each reset PlanGrid hides every column it has no width
 * for and sizes the rest, and it forwards header clicks as headerClicked.
 */
#include "gui/plan_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>

#include "gui/widget_texts.h"

namespace nodequest::gui {

int PlanTableModel::rowCount(const QModelIndex& parent) const {
    // Grid row 0 is the header, so a 5-row grid gives 4 table rows. The max keeps a header-only
    // grid at 0 rather than -1. A valid parent gets 0 because the table is flat.
    return parent.isValid() ? 0 : std::max(0, m_cells.rowCount() - 1);
}

int PlanTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cells.columnCount();
}

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    // Table row r reads grid row r + 1, skipping the header. The grid's cell takes the column
    // first.
    return ToQt(m_cells.cell(index.column(), index.row() + 1));
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return ToQt(m_cells.cell(section, 0));
    }
    // Only the sort column's header is tinted: the inactive highlight lightened by half, with
    // black text forced over it.
    if (section == m_sortColumn && role == Qt::BackgroundRole) {
        return QApplication::palette().brush(QPalette::Inactive, QPalette::Highlight).color().lighter(150);
    }
    if (section == m_sortColumn && role == Qt::ForegroundRole) {
        return QColor(Qt::black);
    }
    return {};
}

// The rows stay the same while the dialog is open, so cells change without a reset that would lose the
// column widths.
void PlanTableModel::show(const GridModel& cells, int sortColumn) {
    // The counts compared include the header row, so a change of one data row is enough to force a
    // reset.
    const bool reshaped =
        cells.rowCount() != m_cells.rowCount() || cells.columnCount() != m_cells.columnCount();
    if (reshaped) {
        beginResetModel();
    }
    m_cells = cells;
    m_sortColumn = sortColumn;
    if (reshaped) {
        endResetModel();
        return;
    }
    emit dataChanged(index(0, 0), index(std::max(0, rowCount() - 1), std::max(0, columnCount() - 1)));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void PlanTableModel::setCell(int column, int row, const std::string& text) {
    m_cells.setCell(column, row, text);
    // The grid row is one past the table row, so setting grid row 3 refreshes table row 2.
    emit dataChanged(index(row - 1, column), index(row - 1, column));
}

PlanGrid::PlanGrid(const std::vector<int>& columnWidths, QWidget* parent)
    : QTableView(parent), m_widths(columnWidths) {
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The columns past the visible ones carry what the packets need; they are not for the operator.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &PlanGrid::headerClicked);
    // Widths are reapplied only on reset, which is the only time show can change the column count.
    connect(&m_model, &QAbstractItemModel::modelReset, this, &PlanGrid::applyWidths);
}

void PlanGrid::applyWidths() {
    for (int column = 0; column < m_model.columnCount(); ++column) {
        // Columns past the widths list are hidden: with widths {110, 200}, a 6-column grid shows
        // columns 0 and 1 and hides 2 to 5.
        const bool shown = column < static_cast<int>(m_widths.size());
        setColumnHidden(column, !shown);
        if (shown) {
            setColumnWidth(column, m_widths[column]);
        }
    }
}

}  // namespace nodequest::gui
