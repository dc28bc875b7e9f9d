#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QTableView>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "discovery/reply_parser.h"
#include "platform/log.h"
#include "ui/grid_selection.h"
#include "ui/row_notes.h"

namespace nodequest::gui {

// What the grid reads from the window that owns it.
// The optional picture column after the grid's own columns: a thumbnail per row, found by address and
// MAC, or a line saying why there is none.
struct GridPictures {
    bool shown = false;
    std::map<std::pair<std::string, std::string>, QImage> thumbnails;
    std::map<std::pair<std::string, std::string>, std::string> notes;
};

struct GridState {
    DeviceTable* table = nullptr;
    GridSelection* selection = nullptr;
    Log* log = nullptr;
    const bool* startupFlag = nullptr;
    const bool* foundFlag = nullptr;
    const bool* operationRunning = nullptr;
    const std::vector<std::string>* compareTexts = nullptr;
    const RowNotes* notes = nullptr;  // problem and change marks of the first column
    const GridPictures* pictures = nullptr;
};

// The grid model as a Qt table: device rows 1.. are the table's rows, row 0 is the horizontal header;
// colours and bold text come from the drawing rules.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridTableModel(GridState state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The cells or the row and column counts changed.
    void reload();

  private:
    // The icon or tooltip of a row's mark in the first column.
    QVariant rowMark(int row, int role) const;
    QVariant cellTooltip(int column, int row) const;
    QVariant pictureData(int row, int role) const;
    bool picturesShown() const { return m_state.pictures != nullptr && m_state.pictures->shown; }

    GridState m_state;
    int m_shownRows = 0;  // the rows and columns the view was last told about
    int m_shownColumns = 0;
};

// `StringGrid1`: the device grid. Mouse, key and wheel events go to the selection rules with their
// (column, row) hit test; the header is the title row.
class DeviceGrid : public QTableView {
    Q_OBJECT
  public:
    DeviceGrid(GridState state, QWidget* parent = nullptr);

    GridTableModel& gridModel() { return m_model; }
    // The grid row at a viewport position: (column, row), -1 outside any cell.
    std::pair<int, int> hitTest(const QPoint& position) const;
    // Column widths from the shares for the grid's present width.
    void applyColumnShares(const std::vector<float>& shares);
    // Row 1 as the only selected row, as a plain left click on it.
    void selectFirstRow();
    // The arrow on the title of the sort column points the way the rows are sorted.
    void showSortOrder();
    // The narrow first column with the rows' marks shows only while a row has one.
    void showRowMarks(bool shown);
    // The picture column, and rows tall enough for its thumbnails, come and go with the pictures' `shown`;
    // the grid's own columns share what is left of the width.
    void showPictureColumn(const std::vector<float>& shares);

  signals:
    void browseRequested();
    void menuRequested(const QPoint& globalPosition);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void titleClicked(int column);
    void press(MouseButton button, int shift, int column, int row);
    void release(MouseButton button, int shift, int column, int row);
    void selectCursorRow();
    std::vector<int> columnWidths() const;
    std::vector<int> titleWidths() const;

    GridState m_state;
    GridTableModel m_model;
};

// A picture made small enough for the picture column.
QImage GridThumbnail(const QImage& picture);

// The shift state of a Qt event: Shift, Alt, Ctrl and a held left button.
int ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace nodequest::gui
